// The browse grid over a generated table of a million rows on PostgreSQL, loaded through
// the engine: its first screen, its way to row 500,000, a jump to the middle and its
// memory (GridScenes), against plain Qt views. Runs on the server that libpq's
// environment names, in a schema of its own that is dropped at the end.

#include "bench/support/BenchDb.h"
#include "bench/support/BenchTiming.h"
#include "bench/support/GridRatios.h"
#include "bench/support/GridScenes.h"
#include "bench/support/RowLoader.h"
#include "framework/forms/FrameworkContext.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <cstdio>

using namespace bench;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GridScenes::registerMemoryWorker();
    const int worker = testsupport::runWorkerIfAsked(argc, argv);
    if (worker >= 0)
        return worker;
    const platform::ConnectionConfig cfg = BenchDb::postgres();
    if (!cfg.isPostgres()) {
        std::fprintf(stderr, "no PostgreSQL server: set PGHOST/PGDATABASE (scripts/bench does)\n");
        return 1;
    }
    BenchDb bench(cfg, {GridScenes::tableJson()});
    if (!bench.db())
        return 1;
    const auto t0 = BenchTiming::Clock::now();
    const bool loaded = RowLoader::load(*bench.db(), GridScenes::Table, GridScenes::Rows);
    std::printf("loaded %d rows in %.1f s\n", GridScenes::Rows, BenchTiming::secondsSince(t0));
    if (!loaded)
        return 1;
    framework::FrameworkContext::instance().setDatabase(bench.db());
    const bool ok = GridRatios::run(*bench.db(), bench.config(), QStringLiteral("_pg"));
    framework::FrameworkContext::instance().setDatabase(nullptr);
    return ok ? 0 : 1;
}
