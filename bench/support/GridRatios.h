#pragma once
// Times the grid's scenes (GridScenes) over a loaded table and prints their RATIO
// lines; `suffix` ("_pg") names the backend in them.

#include "platform/db/Database.h"

namespace bench {

class GridRatios {
public:
    static bool run(platform::Database& db, const platform::ConnectionConfig& cfg, const QString& suffix);
    // The whole benchmark program on SQLite or on the PostgreSQL server that libpq's
    // environment names: the table loaded, the ratios printed; the exit status.
    static int program(int argc, char** argv, bool postgres);
};

} // namespace bench
