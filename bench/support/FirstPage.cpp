/*
 * Reads one page of a table twice, through a session and cursor and through the page query's text,
 * and times the two in turns. Before any timing it compares the broj values of both reads, so that
 * the figures stand for the same rows in the same order. Each engine read opens a new session,
 * which puts opening and ordering the table inside the measured time.
 */
#include "bench/support/FirstPage.h"

#include "bench/support/BenchLog.h"
#include "bench/support/BenchTables.h"
#include "bench/support/BenchTiming.h"
#include "platform/db/DataSession.h"
#include "platform/db/internal/TableSql.h"

#include <benchmark/benchmark.h>

#include <QSqlQuery>
#include <cstdio>

using platform::Cursor;
using platform::EngineError;

namespace bench {

int FirstPage::viaEngine(platform::Database& db, const QString& table, QStringList* keys)
{
    platform::DataSession s(db);
    if (!s.use(table, QStringLiteral("t")))
        return BenchLog::failedWith(-1, "use", s.lastError());
    Cursor& c = *s.cursor(u"t");
    if (!c.setOrder(BenchTables::OrderTag))
        return BenchLog::failedWith(-1, "setOrder", c.lastError());
    const int fields = int(c.def().fields.size());
    const int broj = c.def().fieldIndex(u"broj");
    int n = 0;
    for (bool more = c.goTop(); more && n < PageRows;) {
        for (int f = 0; f < fields; ++f)
            benchmark::DoNotOptimize(c.value(f));
        // Trimmed so that it can equal the text of the raw column, which is compared as read.
        if (keys)
            *keys << c.value(broj).text().trimmed();
        // No skip follows the last row of the page, so the engine is not asked for row 41.
        if (++n < PageRows)
            more = c.skip();
    }
    return n;
}

QString FirstPage::pageQuery(platform::Database& db, const QString& table)
{
    auto def = db.table(table);
    return platform::TableSql(def, db.isPostgres())
        .page(def->tag(BenchTables::OrderTag)->fields, false, false, 0, false, false, QString());
}

int FirstPage::viaQuery(platform::SqlConnection& conn, const QString& text, int columns, int brojColumn,
                        QStringList* keys)
{
    EngineError e;
    QSqlQuery* q = conn.run(text, {PageRows}, &e);
    if (!q)
        return BenchLog::failedWith(-1, "raw page", e);
    int n = 0;
    while (q->next()) {
        for (int i = 0; i < columns; ++i)
            benchmark::DoNotOptimize(q->value(i));
        if (keys)
            *keys << q->value(brojColumn).toString();
        ++n;
    }
    // Ends the result set, as the query object belongs to the connection and is not destroyed
    // here.
    q->finish();
    return n;
}

bool FirstPage::measure(platform::Database& db, const QString& table, double* engine, double* raw)
{
    auto def = db.table(table);
    const QString text = pageQuery(db, table);
    const int columns = int(def->fields.size()) + 2; // _rid, _ver, fields
    // The same two leading columns shift the field index: a broj at field 1 is column 3 of the
    // query.
    const int brojColumn = def->fieldIndex(u"broj") + 2;

    QStringList byEngine, byQuery;
    // Both reads must return exactly PageRows, so a table of fewer than 40 rows fails here.
    if (viaEngine(db, table, &byEngine) != PageRows ||
        viaQuery(db.shared(), text, columns, brojColumn, &byQuery) != PageRows || byEngine != byQuery) {
        std::fprintf(stderr, "first page: the engine and the page query read different rows\n");
        return false;
    }
    return BenchTiming::timeInTurns(
        20, 300, [&] { return viaEngine(db, table) == PageRows; },
        [&] { return viaQuery(db.shared(), text, columns, brojColumn) == PageRows; }, engine, raw);
}

} // namespace bench
