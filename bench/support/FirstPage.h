#pragma once
// The first page of a table in the tag's order: through the engine (open, order,
// read every field of PageRows rows) and through the engine's own page query run on
// the connection the engine reads with.

#include "platform/db/Database.h"
#include "platform/db/internal/SqlConnection.h"

#include <QStringList>

namespace bench {

class FirstPage {
public:
    static constexpr int PageRows = 40;

    // Rows read, -1 on a fault; the values of "broj" go to `keys` when asked.
    static int viaEngine(platform::Database& db, const QString& table, QStringList* keys = nullptr);
    // The engine's page query text for the table in the tag's order.
    static QString pageQuery(platform::Database& db, const QString& table);
    // Reads every column of every row; rows read, -1 on a fault.
    static int viaQuery(platform::SqlConnection& conn, const QString& text, int columns, int brojColumn,
                        QStringList* keys = nullptr);
    // Checks both read the same rows, then their fastest rounds in turns (seconds).
    static bool measure(platform::Database& db, const QString& table, double* engine, double* raw);
};

} // namespace bench
