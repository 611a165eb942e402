#pragma once
// Times the grid's scenes (GridScenes) over a loaded table and prints their RATIO
// lines; `suffix` ("_pg") names the backend in them.

#include "platform/db/Database.h"

namespace bench {

class GridRatios {
public:
    static bool run(platform::Database& db, const platform::ConnectionConfig& cfg, const QString& suffix);
};

} // namespace bench
