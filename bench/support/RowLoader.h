#pragma once
// Generated rows appended through the engine. Row i of a table of `rows` rows: broj
// runs in an order of its own (7919 is prime to every table size used), so that the
// tag order differs from the record order. Fields the table lacks are left out.

#include "platform/db/DataSession.h"

namespace bench {

class RowLoader {
public:
    static constexpr int Batch = 100'000;

    static bool fillRow(platform::Cursor& c, int i, int rows);
    // Appends the rows and commits them in transactions of Batch rows.
    static bool load(platform::Database& db, const QString& table, int rows);
};

} // namespace bench
