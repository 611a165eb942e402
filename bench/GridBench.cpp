// The browse grid over a generated table of a million rows on SQLite, loaded
// through the engine: opening the grid (an ordered cursor, columns built, the first
// page read) and painting its first screen offscreen into an image, against the
// engine's own first page (open, order, read 40 rows). Medians of alternating
// repetitions; the ratio is printed at the end.

#include "framework/FrameworkContext.h"
#include "framework/xgrdstd.h"
#include "platform/DataSession.h"
#include "platform/Database.h"
#include "tests/support/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Rows = 1'000'000;
constexpr int LoadBatch = 10'000;
constexpr int PageRows = 40;
const QString Table = QStringLiteral("bench_grid");
const QString OrderTag = QStringLiteral("broj");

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

double secondsSince(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

bool failed(const char* what, const EngineError& e)
{
    std::fprintf(stderr, "%s: %s\n", what, e.message.toLocal8Bit().constData());
    return false;
}

// Appends the rows through the engine, committing them in transactions of LoadBatch rows.
bool load(Database& db)
{
    static const QString currencies[] = {QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("CHF")};
    DataSession s(db);
    if (!s.use(Table, Table))
        return failed("use", s.lastError());
    Cursor& c = *s.cursor(Table);
    c.setBufferMode(5);
    for (int from = 0; from < Rows; from += LoadBatch) {
        if (!s.begin())
            return failed("begin", s.lastError());
        for (int i = from; i < std::min(Rows, from + LoadBatch); ++i) {
            const int n = int(qint64(i) * 7919 % Rows);
            if (!c.append() || !c.setValue(u"broj", QStringLiteral("%1/24").arg(n, 7, 10, QLatin1Char('0'))) ||
                !c.setValue(u"naziv", QStringLiteral("Partner %1 d.o.o. Zagreb").arg(i % 5000)) ||
                !c.setValue(u"iznos", Decimal::fromScaled(qint64(i) * 37 % 10'000'000, 2)) ||
                !c.setValue(u"datum", QDate(2024, 1, 1).addDays(i % 366)) || !c.setValue(u"valuta", currencies[i % 3]))
                return failed("append", c.lastError());
        }
        if (!c.commit())
            return failed("commit", c.lastError());
        if (!s.commitTransaction())
            return failed("commit transaction", s.lastError());
    }
    return true;
}

bool enginePage(Database& db)
{
    DataSession s(db);
    if (!s.use(Table, QStringLiteral("t")))
        return failed("use", s.lastError());
    Cursor& c = *s.cursor(u"t");
    if (!c.setOrder(OrderTag))
        return failed("setOrder", c.lastError());
    const int fields = int(c.def().fields.size());
    int n = 0;
    for (bool more = c.goTop(); more && n < PageRows;) {
        for (int f = 0; f < fields; ++f)
            benchmark::DoNotOptimize(c.value(f));
        if (++n < PageRows)
            more = c.skip();
    }
    return n == PageRows;
}

bool gridScreen(Database& db, QImage* image)
{
    DataSession s(db);
    if (!s.use(Table, QStringLiteral("t")))
        return failed("use", s.lastError());
    if (!s.cursor(u"t")->setOrder(OrderTag))
        return failed("setOrder", s.cursor(u"t")->lastError());
    framework::xgrdstd grid;
    grid.setdatasession(&s);
    grid.recordsource = QStringLiteral("t");
    grid.resize(900, 19 * PageRows + 30);
    grid.Init();
    grid.render(image);
    return grid.gridmodel()->rowCount() >= PageRows;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ConnectionConfig cfg;
    cfg.sqliteFile = QDir::temp().filePath(QStringLiteral("spedgridbench_%1.db").arg(getpid()));
    EngineError e;
    std::unique_ptr<Database> db = Database::open(cfg, testsupport::catalogWith({QString::fromUtf8(TableJson)}), &e);
    if (!db)
        return failed("database did not open", e), 1;
    framework::FrameworkContext::instance().setDatabase(db.get());
    int rc = 0;
    {
        const auto t0 = Clock::now();
        if (!load(*db))
            rc = 1;
        std::printf("loaded %d rows in %.1f s\n", Rows, secondsSince(t0));
    }
    if (rc == 0) {
        QImage image(900, 19 * PageRows + 30, QImage::Format_ARGB32);
        std::vector<double> te, tg;
        for (int i = 0; i < 23 && rc == 0; ++i) {
            auto t0 = Clock::now();
            if (!enginePage(*db))
                rc = 1;
            const double a = secondsSince(t0);
            t0 = Clock::now();
            if (!gridScreen(*db, &image))
                rc = 1;
            const double b = secondsSince(t0);
            if (i >= 3) {
                te.push_back(a);
                tg.push_back(b);
            }
        }
        if (rc == 0) {
            const double me = median(te), mg = median(tg);
            std::printf("engine first page: %.3f ms, grid first screen: %.3f ms\n", me * 1e3, mg * 1e3);
            std::printf("RATIO grid_first_screen_vs_engine_page = %.2f (target <= 2)\n", me > 0 ? mg / me : 0.0);
        }
    }
    framework::FrameworkContext::instance().setDatabase(nullptr);
    db.reset();
    Database::destroy(cfg);
    return rc;
}
