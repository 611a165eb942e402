/*
 * Loads the grid table, runs each scene of the grid beside its Qt counterpart and prints the times
 * and their ratios. The time of the grid's first screen is the divisor or dividend of several
 * ratios, so it is measured first. The targets are only printed: the exit status tells whether the
 * scenes ran, not whether a ratio met its target. The same executable also serves as the child
 * process that measures memory.
 */
#include "bench/support/GridRatios.h"

#include "bench/support/BenchDb.h"
#include "bench/support/BenchTiming.h"
#include "bench/support/GridScenes.h"
#include "bench/support/RowLoader.h"
#include "framework/forms/FrameworkContext.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

void ratio(const char* name, const QString& suffix, double value, const char* target)
{
    std::printf("RATIO %s%s = %.2f (target %s)\n", name, qPrintable(suffix), value, target);
}

} // namespace

bool GridRatios::run(platform::Database& db, const platform::ConnectionConfig& cfg, const QString& suffix)
{
    QImage image = GridScenes::screen();

    // the first screen against the floor, in turns
    QList<QStringList> texts;
    // The cell texts are read once before the clock starts, so the floor pays for building and
    // painting a view but not for the database.
    QStringList captions;
    if (!GridScenes::screenTexts(db, &texts, &captions))
        return false;
    double grid = 0, floor = 0;
    if (!BenchTiming::timeInTurns(
            3, 30, [&] { return GridScenes::firstScreen(db, &image); },
            [&] { return GridScenes::floorScreen(texts, captions, &image); }, &grid, &floor))
        return false;
    std::printf("first screen: grid %.2f ms, QTableView over the %d rows shown %.2f ms\n", grid * 1e3,
                GridScenes::ScreenRows, floor * 1e3);

    // QSqlQueryModel's first screen and its way to row 500,000, against the grid's drag there
    double modelFirst = 0, drag = 0, modelScroll = 0, unused = 0;
    // The second callable does nothing, since the model's first screen has no partner to take
    // turns with. One untimed turn comes first.
    if (!BenchTiming::timeInTurns(
            1, 3, [&] { return GridScenes::queryModelScreen(db, 0, &image); }, [] { return true; }, &modelFirst,
            &unused))
        return false;
    // No warm-up here: a turn walks the table down to the middle on both sides, and the fastest of
    // three is kept.
    if (!BenchTiming::timeInTurns(
            0, 3, [&] { return GridScenes::gridDrag(db, GridScenes::Middle, GridScenes::DragSteps, &image); },
            [&] { return GridScenes::queryModelScreen(db, GridScenes::Middle, &image); }, &drag, &modelScroll))
        return false;
    std::printf("QSqlQueryModel: first screen %.1f ms, to row %d %.0f ms; grid dragged there in %d painted steps "
                "%.0f ms\n",
                modelFirst * 1e3, GridScenes::Middle, modelScroll * 1e3, GridScenes::DragSteps, drag * 1e3);

    // a jump to the middle of an open grid
    std::vector<double> jumps;
    for (int i = 0; i < 12; ++i) {
        // Each round opens a new grid, so that no jump finds the target rows held from the round
        // before.
        auto g = GridScenes::open(db);
        if (!g)
            return false;
        // The first screen is painted before the clock starts, which leaves only the jump in the
        // time.
        g->grid->render(&image);
        const auto t0 = BenchTiming::Clock::now();
        if (!GridScenes::jump(*g, GridScenes::Middle, &image))
            return false;
        jumps.push_back(BenchTiming::secondsSince(t0));
    }
    const double jump = BenchTiming::fastest(jumps);
    std::printf("jump to row %d: %.2f ms\n", GridScenes::Middle, jump * 1e3);

    // memory after walking a screen at a time to row 10,000 and to row 500,000
    long small = 0, big = 0;
    // Each depth has a process of its own, so memory left over from the shorter walk cannot hide
    // the growth of the longer one.
    if (!GridScenes::memoryInChild(cfg, 10'000, &small) || !GridScenes::memoryInChild(cfg, GridScenes::Middle, &big))
        return false;
    std::printf("resident set grown by the grid: to row 10000 %.0f KiB, to row %d %.0f KiB\n", small / 1024.0,
                GridScenes::Middle, big / 1024.0);

    ratio("grid_first_screen_vs_qtableview_floor", suffix, grid / floor, "<= 1.0");
    if (suffix == u"_pg")
        ratio("qsqlquerymodel_vs_grid_first_screen", suffix, modelFirst / grid, ">= 100");
    else
        std::printf("QSqlQueryModel's first screen against the grid's: %.2f\n", modelFirst / grid);
    ratio("grid_scroll_500k_vs_qsqlquerymodel", suffix, drag / modelScroll, suffix == u"_pg" ? "<= 0.3" : "<= 0.5");
    ratio("grid_jump_middle_vs_first_screen", suffix, jump / grid, "<= 3");
    // A ratio near 1 means that memory does not grow with depth: 8 MiB against 10 MiB gives 1.25
    // and misses the target. The lower bound of 1 avoids dividing by zero or by a negative growth.
    ratio("grid_memory_after_500k_vs_after_10k", suffix, double(big) / double(std::max(small, 1L)), "<= 1.2");
    return true;
}

int GridRatios::program(int argc, char** argv, bool postgres)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The worker has to be registered before the arguments are checked for it. In the child the
    // program ends at the return below, before it creates or loads a database of its own.
    GridScenes::registerMemoryWorker();
    const int worker = testsupport::runWorkerIfAsked(argc, argv);
    if (worker >= 0)
        return worker;
    const platform::ConnectionConfig cfg =
        postgres ? BenchDb::postgres() : BenchDb::sqlite(QStringLiteral("spedgridbench"));
    if (postgres && !cfg.isPostgres())
        return 1;
    BenchDb bench(cfg, {GridScenes::tableJson()});
    if (!bench.db())
        return 1;
    const auto t0 = BenchTiming::Clock::now();
    const bool loaded = RowLoader::load(*bench.db(), GridScenes::Table, GridScenes::Rows);
    // Printed before the result is checked, so a failed load shows its time too.
    std::printf("loaded %d rows in %.1f s\n", GridScenes::Rows, BenchTiming::secondsSince(t0));
    if (!loaded)
        return 1;
    framework::FrameworkContext::instance().setDatabase(bench.db());
    const bool ok = run(*bench.db(), bench.config(), postgres ? QStringLiteral("_pg") : QString());
    // The framework holds a plain pointer, so it is cleared before bench closes and destroys the
    // database.
    framework::FrameworkContext::instance().setDatabase(nullptr);
    return ok ? 0 : 1;
}

} // namespace bench
