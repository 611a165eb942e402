// The table engine on SQLite over a generated table of a million rows, loaded through
// the engine:
//   - opening an ordered cursor and reading its first 40 rows, against the page query
//     the engine itself uses, run through the same connection;
//   - client memory of a walk over every row of the million-row table against a walk
//     over a table of ten thousand rows, each in a child process of its own, with
//     SQLite's bounded page cache filled before either (MemoryWalk);
//   - the commit of a document (a header and 50 items) against plain prepared inserts
//     of the same rows in one transaction.
// Timings are the fastest of alternating repetitions; the ratios are printed at the end.

#include "bench/support/BenchDb.h"
#include "bench/support/BenchDocument.h"
#include "bench/support/BenchTables.h"
#include "bench/support/BenchTiming.h"
#include "bench/support/FirstPage.h"
#include "bench/support/MemoryWalk.h"
#include "bench/support/RowLoader.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

using namespace bench;

namespace {

constexpr int BigRows = 1'000'000;
constexpr int SmallRows = 10'000;

const QString BigTable = QStringLiteral("bench_big");
const QString SmallTable = QStringLiteral("bench_small");

QStringList benchTables()
{
    return QStringList{BenchTables::rowTable(BigTable), BenchTables::rowTable(SmallTable)} + BenchTables::documentTables();
}

int run()
{
    BenchDb bench(BenchDb::sqlite(QStringLiteral("spedbench")), benchTables());
    if (!bench.db())
        return 1;
    platform::Database& db = *bench.db();

    auto t0 = BenchTiming::Clock::now();
    if (!RowLoader::load(db, BigTable, BigRows))
        return 1;
    const double loadBig = BenchTiming::secondsSince(t0);
    t0 = BenchTiming::Clock::now();
    if (!RowLoader::load(db, SmallTable, SmallRows))
        return 1;
    const double loadSmall = BenchTiming::secondsSince(t0);
    std::printf("load through the engine: %d rows in %.1f s (%.0f rows/s), %d rows in %.2f s\n", BigRows, loadBig,
                BigRows / loadBig, SmallRows, loadSmall);

    double pageEngine = 0, pageRaw = 0;
    if (!FirstPage::measure(db, BigTable, &pageEngine, &pageRaw))
        return 1;
    std::printf("first page of %d rows: engine (use + setOrder + goTop + read) %.1f us, page query %.1f us\n",
                FirstPage::PageRows, pageEngine * 1e6, pageRaw * 1e6);

    MemoryWalk big, small;
    if (!big.runInChild(bench.config().sqliteFile, BigTable, BigTable) ||
        !small.runInChild(bench.config().sqliteFile, SmallTable, BigTable))
        return 1;
    if (big.rows != BigRows || small.rows != SmallRows) {
        std::fprintf(stderr, "walk: %lld and %lld rows walked\n", big.rows, small.rows);
        return 1;
    }
    std::printf("walk of every row: %lld rows %.1f s, resident set +%.0f KiB; %lld rows %.2f s, +%.0f KiB\n", big.rows,
                big.seconds, big.growth / 1024.0, small.rows, small.seconds, small.growth / 1024.0);

    double commitEngine = 0, commitRaw = 0;
    if (!BenchDocument::measureCommit(db, &commitEngine, &commitRaw))
        return 1;
    std::printf("commit of 1 header + %d items: engine %.0f us, prepared inserts %.0f us\n", BenchDocument::Items,
                commitEngine * 1e6, commitRaw * 1e6);

    std::printf("RATIO engine_first_page_vs_raw = %.2f (target <= 1.5)\n", pageEngine / pageRaw);
    std::printf("RATIO engine_memory_1m_vs_10k = %.2f (target <= 1.2)\n",
                double(big.growth) / double(std::max(small.growth, 1L)));
    std::printf("RATIO engine_commit_vs_raw = %.2f (target <= 1.3)\n", commitEngine / commitRaw);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MemoryWalk::registerWorker(benchTables());
    const int worker = testsupport::runWorkerIfAsked(argc, argv);
    if (worker >= 0)
        return worker;
    return run();
}
