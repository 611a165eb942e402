// The browse grid over a generated table of a million rows on SQLite, loaded
// through the engine: opening the grid (an ordered cursor, columns built, the first
// page read) and painting its first screen offscreen into an image, against the
// engine's own first page (open, order, read 40 rows). Medians of alternating
// repetitions; the ratio is printed at the end.

#include "bench/support/BenchDb.h"
#include "bench/support/BenchLog.h"
#include "bench/support/BenchTables.h"
#include "bench/support/BenchTiming.h"
#include "bench/support/FirstPage.h"
#include "bench/support/RowLoader.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/grid/xgrdstd.h"
#include "platform/db/DataSession.h"

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <vector>

using namespace bench;

namespace {

constexpr int PageRows = FirstPage::PageRows;
constexpr int Rows = 1'000'000;
// GRIDBENCH_ROWS loads fewer rows while profiling; the measurement is on Rows.
int rowsToLoad()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("GRIDBENCH_ROWS", &ok);
    return ok && n >= PageRows ? n : Rows;
}
const QString Table = QStringLiteral("bench_grid");

const char* TableJson = R"J({
  "name": "bench_grid",
  "fields": [
    {"name": "uq_id", "type": "C", "width": 10, "default": "NEWID()"},
    {"name": "broj", "type": "C", "width": 10, "caption": "Broj"},
    {"name": "naziv", "type": "C", "width": 40, "caption": "Naziv"},
    {"name": "iznos", "type": "N", "width": 12, "decimals": 2, "caption": "Iznos"},
    {"name": "datum", "type": "D", "caption": "Datum"},
    {"name": "valuta", "type": "C", "width": 3}
  ],
  "tags": [{"name": "broj", "key": "broj"}]
})J";

bool gridScreen(platform::Database& db, QImage* image)
{
    platform::DataSession s(db);
    if (!s.use(Table, QStringLiteral("t")))
        return BenchLog::failed("use", s.lastError());
    if (!s.cursor(u"t")->setOrder(BenchTables::OrderTag))
        return BenchLog::failed("setOrder", s.cursor(u"t")->lastError());
    framework::xgrdstd grid;
    grid.setdatasession(&s);
    grid.recordsource = QStringLiteral("t");
    grid.resize(900, 19 * PageRows + 30);
    grid.Init();
    grid.render(image);
    return grid.gridmodel()->rowCount() >= PageRows;
}

int run(platform::Database& db)
{
    const auto t0 = BenchTiming::Clock::now();
    const int rows = rowsToLoad();
    const bool loaded = RowLoader::load(db, Table, rows);
    std::printf("loaded %d rows in %.1f s\n", rows, BenchTiming::secondsSince(t0));
    if (!loaded)
        return 1;
    // The format of the offscreen and backing-store surfaces widgets paint into.
    QImage image(900, 19 * PageRows + 30, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> te, tg;
    for (int i = 0; i < 23; ++i) {
        auto t = BenchTiming::Clock::now();
        if (FirstPage::viaEngine(db, Table) != PageRows)
            return 1;
        const double a = BenchTiming::secondsSince(t);
        t = BenchTiming::Clock::now();
        if (!gridScreen(db, &image))
            return 1;
        const double b = BenchTiming::secondsSince(t);
        if (i >= 3) {
            te.push_back(a);
            tg.push_back(b);
        }
    }
    const double me = BenchTiming::median(te), mg = BenchTiming::median(tg);
    std::printf("engine first page: %.3f ms, grid first screen: %.3f ms\n", me * 1e3, mg * 1e3);
    std::printf("RATIO grid_first_screen_vs_engine_page = %.2f (target <= 2)\n", me > 0 ? mg / me : 0.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchDb bench(BenchDb::sqlite(QStringLiteral("spedgridbench")), {QString::fromUtf8(TableJson)});
    if (!bench.db())
        return 1;
    framework::FrameworkContext::instance().setDatabase(bench.db());
    const int rc = run(*bench.db());
    framework::FrameworkContext::instance().setDatabase(nullptr);
    return rc;
}
