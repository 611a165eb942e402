// The table engine on PostgreSQL over a generated table of a million rows, loaded
// through the engine:
//   - opening an ordered cursor and reading its first 40 rows, against the page query
//     the engine itself uses, run through the same connection;
//   - the same opening against a QSqlQueryModel over the whole table in the same order
//     showing its first 40 rows;
//   - the commit of a document (a header and 50 items) against plain prepared inserts
//     of the same rows in one transaction.
// Runs on the server that libpq's environment names, in a schema of its own that is
// dropped at the end. Timings are the fastest of alternating repetitions; the ratios
// are printed at the end.

#include "bench/support/BenchDb.h"
#include "bench/support/BenchDocument.h"
#include "bench/support/BenchTables.h"
#include "bench/support/BenchTiming.h"
#include "bench/support/FirstPage.h"
#include "bench/support/RowLoader.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace bench;

namespace {

constexpr int BigRows = 1'000'000;
constexpr int AllRowsLimit = 2'000'000;

const QString BigTable = QStringLiteral("bench_big");

// --- QSqlQueryModel -------------------------------------------------------------------

// The whole table in the tag's order (the engine's page query with a limit above the
// row count) handed to a QSqlQueryModel, which shows its first PageRows rows. The
// driver reads the whole result when the query runs, so the time of exec() is kept
// apart in `execSeconds` as well.
int modelFirstPage(platform::Database& db, const QString& text, std::vector<double>* execSeconds = nullptr)
{
    const auto t0 = BenchTiming::Clock::now();
    QSqlQuery query(db.shared().db());
    query.prepare(text);
    query.addBindValue(AllRowsLimit);
    if (!query.exec()) {
        std::fprintf(stderr, "QSqlQueryModel query: %s\n", qPrintable(query.lastError().text()));
        return -1;
    }
    if (execSeconds)
        execSeconds->push_back(BenchTiming::secondsSince(t0));
    QSqlQueryModel model;
    model.setQuery(std::move(query));
    const int rows = std::min(FirstPage::PageRows, model.rowCount());
    const int columns = model.columnCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(model.data(model.index(r, c)));
    return rows;
}

struct ModelPage {
    double engine = 0, model = 0, exec = 0;
};

bool measureModel(platform::Database& db, ModelPage* out)
{
    const QString text = FirstPage::pageQuery(db, BigTable);
    std::vector<double> exec;
    const bool ok = BenchTiming::timeInTurns(
        1, 5, [&] { return FirstPage::viaEngine(db, BigTable) == FirstPage::PageRows; },
        [&] { return modelFirstPage(db, text, &exec) == FirstPage::PageRows; }, &out->engine, &out->model);
    if (!exec.empty())
        exec.erase(exec.begin()); // the warm-up
    out->exec = BenchTiming::fastest(exec);
    return ok;
}

int run()
{
    const platform::ConnectionConfig cfg = BenchDb::postgres();
    if (!cfg.isPostgres())
        return 1;
    BenchDb bench(cfg, QStringList{BenchTables::rowTable(BigTable)} + BenchTables::documentTables());
    if (!bench.db())
        return 1;
    platform::Database& db = *bench.db();

    const auto t0 = BenchTiming::Clock::now();
    if (!RowLoader::load(db, BigTable, BigRows))
        return 1;
    const double loadBig = BenchTiming::secondsSince(t0);
    std::printf("load through the engine: %d rows in %.1f s (%.0f rows/s)\n", BigRows, loadBig, BigRows / loadBig);

    double pageEngine = 0, pageRaw = 0;
    if (!FirstPage::measure(db, BigTable, &pageEngine, &pageRaw))
        return 1;
    std::printf("first page of %d rows: engine (use + setOrder + goTop + read) %.1f us, page query %.1f us\n",
                FirstPage::PageRows, pageEngine * 1e6, pageRaw * 1e6);

    ModelPage model;
    if (!measureModel(db, &model))
        return 1;
    std::printf("first %d rows: engine %.1f us, QSqlQueryModel over the table %.1f ms (of which exec() %.1f ms)\n",
                FirstPage::PageRows, model.engine * 1e6, model.model * 1e3, model.exec * 1e3);

    double commitEngine = 0, commitRaw = 0;
    if (!BenchDocument::measureCommit(db, &commitEngine, &commitRaw))
        return 1;
    std::printf("commit of 1 header + %d items: engine %.0f us, prepared inserts %.0f us\n", BenchDocument::Items,
                commitEngine * 1e6, commitRaw * 1e6);

    std::printf("RATIO engine_first_page_vs_raw_pg = %.2f (target <= 1.5)\n", pageEngine / pageRaw);
    std::printf("RATIO engine_vs_qsqlquerymodel_pg = %.1f (target >= 10)\n", model.model / model.engine);
    std::printf("RATIO engine_commit_vs_raw_pg = %.2f (target <= 1.3)\n", commitEngine / commitRaw);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return run();
}
