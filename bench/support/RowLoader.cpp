/*
 * Fills a table with rows computed from their index alone, so that two loads of the same size give
 * the same data. load() appends batch after batch through one cursor, each in its own transaction,
 * and fillRow() sets the fields of the appended row. The first failure ends the load.
 */
#include "bench/support/RowLoader.h"

#include "bench/support/BenchLog.h"
#include "platform/db/Database.h"
#include "platform/db/internal/SqlConnection.h"

#include <algorithm>

using platform::Cursor;
using platform::Decimal;
using platform::Value;

namespace bench {

namespace {

// A field the table lacks counts as set, so the && chain in fillRow goes on to the next one.
bool setIfThere(Cursor& c, QStringView field, const Value& v)
{
    return c.def().fieldIndex(field) < 0 || c.setValue(field, v);
}

} // namespace

bool RowLoader::fillRow(Cursor& c, int i, int rows)
{
    static const QString currencies[] = {QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("CHF")};
    // With 1,000,000 rows, i = 127 gives 1,005,713 % 1,000,000 = 5713, so broj is "0005713/24".
    // The product passes the range of int for large i, hence qint64.
    const int n = int(qint64(i) * 7919 % rows);
    // 2024 is a leap year: 0 to 365 days added stay within it.
    const QDate day = QDate(2024, 1, 1).addDays(i % 366);
    return setIfThere(c, u"broj", QStringLiteral("%1/24").arg(n, 7, 10, QLatin1Char('0'))) &&
           setIfThere(c, u"naziv", QStringLiteral("Partner %1 d.o.o. Zagreb").arg(i % 5000)) &&
           setIfThere(c, u"iznos", Decimal::fromScaled(qint64(i) * 37 % 10'000'000, 2)) &&
           setIfThere(c, u"datum", day) && setIfThere(c, u"valuta", currencies[i % 3]) &&
           setIfThere(c, u"kolicina", i % 1000) && setIfThere(c, u"aktivan", i % 7 != 0) &&
           setIfThere(c, u"vrijeme", QDateTime(day, QTime(i % 24, i % 60, i % 59)));
}

bool RowLoader::load(platform::Database& db, const QString& table, int rows)
{
    platform::DataSession s(db);
    if (!s.use(table, table))
        return BenchLog::failed("use", s.lastError());
    Cursor& c = *s.cursor(table);
    c.setBufferMode(5);
    if (!db.isPostgres()) {
        // the transactions' connection keeps the pages of a batch in memory: the
        // index pages are written once a batch, not again on every spill
        platform::SqlConnection* tx = db.borrow();
        // A negative cache_size is in KiB, here 256 MiB. The error is not read: without the larger
        // cache the load still goes on.
        platform::EngineError e;
        if (tx)
            tx->direct(QStringLiteral("PRAGMA cache_size=-262144"), &e);
        db.giveBack(tx);
    }
    // 250,000 rows make three batches, the last from 200,000 to 249,999; zero rows make none and
    // succeed.
    for (int from = 0; from < rows; from += Batch) {
        if (!s.begin())
            return BenchLog::failed("begin", s.lastError());
        for (int i = from; i < std::min(rows, from + Batch); ++i)
            if (!c.append() || !fillRow(c, i, rows))
                return BenchLog::failed("append", c.lastError());
        // The cursor's rows are committed before the transaction that encloses them.
        if (!c.commit())
            return BenchLog::failed("commit", c.lastError());
        if (!s.commitTransaction())
            return BenchLog::failed("commit transaction", s.lastError());
    }
    return true;
}

} // namespace bench
