/*
 * Plays the scenes that are timed: a grid opened and painted, dragged or jumped to a row, and
 * plain Qt views showing the same table. Each scene paints into an image the caller supplies and
 * returns false when it did not reach the rows it was meant to show, so a fast but empty screen
 * does not count. Memory is measured by starting the own executable again as a worker, which opens
 * the loaded database, walks the grid and prints one line that the parent reads.
 */
#include "bench/support/GridScenes.h"

#include "bench/support/BenchLog.h"
#include "bench/support/BenchTables.h"
#include "bench/support/FirstPage.h"
#include "bench/support/ProcessMemory.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/grid/xgrdstd.h"
#include "platform/db/DataSession.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QProcess>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>
#include <cstdio>

namespace bench {

namespace {

constexpr int RowHeight = 19;
constexpr int Width = 900;
const QString MemoryWorker = QStringLiteral("gridmemory");

int screenHeight()
{
    // The image and the views of both sides take their height from here, so all of them paint the
    // same area.
    return RowHeight * GridScenes::ScreenRows + 30;
}

// The views of both sides look alike: rows of the grid's height, no row header.
void styleView(QTableView& v)
{
    v.verticalHeader()->hide();
    v.verticalHeader()->setDefaultSectionSize(RowHeight);
    v.setWordWrap(false);
    v.resize(Width, screenHeight());
}

} // namespace

const QString GridScenes::Table = QStringLiteral("bench_grid");

QString GridScenes::tableJson()
{
    return QStringLiteral(R"J({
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
})J");
}

QImage GridScenes::screen()
{
    // the format of the offscreen and backing-store surfaces widgets paint into
    return QImage(Width, screenHeight(), QImage::Format_ARGB32_Premultiplied);
}

// Opens the table in tag order in a session of its own and sets up a grid over it. Null means a
// fault that has already been logged. The session is kept beside the grid because the grid works
// on its cursor.
std::unique_ptr<GridScenes::Grid> GridScenes::open(platform::Database& db)
{
    auto g = std::make_unique<Grid>();
    g->session = std::make_unique<platform::DataSession>(db);
    if (!g->session->use(Table, QStringLiteral("t"))) {
        BenchLog::failed("use", g->session->lastError());
        return nullptr;
    }
    platform::Cursor& c = *g->session->cursor(u"t");
    if (!c.setOrder(BenchTables::OrderTag)) {
        BenchLog::failed("setOrder", c.lastError());
        return nullptr;
    }
    g->grid = std::make_unique<framework::xgrdstd>();
    g->grid->setdatasession(g->session.get());
    g->grid->recordsource = QStringLiteral("t");
    g->grid->resize(Width, screenHeight());
    // Init comes last, when the session, record source and size are already set.
    g->grid->Init();
    return g;
}

bool GridScenes::firstScreen(platform::Database& db, QImage* image)
{
    auto g = open(db);
    if (!g)
        return false;
    g->grid->render(image);
    // A table with fewer than ScreenRows rows fails here.
    return g->grid->gridmodel()->heldRows() >= ScreenRows;
}

// Collects what the grid displays, captions and cell texts, so that the floor view can show the
// same content without a database.
bool GridScenes::screenTexts(platform::Database& db, QList<QStringList>* rows, QStringList* captions)
{
    auto g = open(db);
    if (!g)
        return false;
    framework::CursorTableModel& m = *g->grid->gridmodel();
    for (int c = 0; c < m.columnCount(); ++c)
        *captions << m.headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < ScreenRows; ++r) {
        QStringList row;
        for (int c = 0; c < m.columnCount(); ++c)
            row << m.data(m.index(r, c)).toString();
        *rows << row;
    }
    return true;
}

bool GridScenes::floorScreen(const QList<QStringList>& rows, const QStringList& captions, QImage* image)
{
    QStandardItemModel model(int(rows.size()), int(captions.size()));
    model.setHorizontalHeaderLabels(captions);
    // The model takes ownership of the items. Creating them is part of the floor's measured time.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            model.setItem(r, c, new QStandardItem(rows[r][c]));
    // Declared after the model, so the view is destroyed first and does not outlive what it shows.
    QTableView view;
    styleView(view);
    view.setModel(&model);
    view.render(image);
    return model.rowCount() == ScreenRows;
}

bool GridScenes::queryModelScreen(platform::Database& db, int toRow, QImage* image)
{
    QSqlQuery query(db.shared().db());
    query.prepare(FirstPage::pageQuery(db, Table));
    // The bound value is the page query's row limit. Twice the table's rows keeps it from cutting
    // the result short.
    query.addBindValue(2 * Rows);
    if (!query.exec()) {
        std::fprintf(stderr, "QSqlQueryModel query: %s\n", qPrintable(query.lastError().text()));
        return false;
    }
    // The model fetches rows in batches where the driver cannot tell the result's size, so
    // reaching a deep row means fetching all the rows before it.
    QSqlQueryModel model;
    model.setQuery(std::move(query));
    QTableView view;
    styleView(view);
    view.setModel(&model);
    view.setColumnHidden(0, true); // _rid and _ver
    view.setColumnHidden(1, true);
    // the view fetches as its scroll bar meets the end of what the model holds
    while (model.rowCount() <= toRow && model.canFetchMore())
        model.fetchMore();
    // The view scrolls by whole rows, so the scroll value is a row number.
    view.verticalScrollBar()->setValue(toRow);
    view.render(image);
    return model.rowCount() > toRow;
}

bool GridScenes::gridDrag(platform::Database& db, int toRow, int steps, QImage* image)
{
    auto g = open(db);
    if (!g)
        return false;
    QScrollBar* bar = g->grid->tablescrollbar();
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on toRow: 500,000 in 100
        // steps gives 5,000, 10,000 and so on up to 500,000. The 64-bit product does not overflow
        // with many steps.
        bar->setValue(int(qint64(toRow) * i / steps));
        g->grid->render(image);
        QCoreApplication::processEvents();
    }
    // The bar clamps a value beyond its range, so comparing it with toRow shows that the drag
    // really got there. A record number of 0 counts as no row.
    return bar->value() == toRow && g->grid->gridmodel()->recnoAt(toRow) != 0;
}

// Works on a grid that is already open, so that the caller can leave opening and the first paint
// out of the time.
bool GridScenes::jump(Grid& g, int toRow, QImage* image)
{
    g.grid->tablescrollbar()->setValue(toRow);
    g.grid->render(image);
    QCoreApplication::processEvents();
    return g.grid->gridmodel()->recnoAt(toRow) != 0;
}

void GridScenes::registerMemoryWorker()
{
    testsupport::registerWorker(MemoryWorker, [](const QStringList& args) { return memoryWorker(args); });
}

// Runs in the child with two arguments, the database as text and the row to reach. Each failure
// has its own exit code from 2 to 5, which the parent prints.
int GridScenes::memoryWorker(const QStringList& args)
{
    if (args.size() != 2)
        return 2;
    platform::EngineError e;
    auto db = platform::Database::open(testsupport::TestDatabase::configFromText(args[0]),
                                       testsupport::catalogWith({tableJson()}), &e);
    if (!db)
        return BenchLog::failedWith(3, "grid memory: database did not open", e);
    framework::FrameworkContext::instance().setDatabase(db.get());
    const int toRow = args[1].toInt();
    QImage image = screen();
    long grown = 0;
    {
        // Taken after the database is open and the image exists, so that neither counts as growth
        // of the grid.
        const long before = ProcessMemory::resident();
        auto g = open(*db);
        if (!g)
            return 4;
        framework::CursorTableModel& m = *g->grid->gridmodel();
        long most = 0;
        // a screen at a time, as a view reads the rows it shows
        for (int top = 0; top < toRow; top += ScreenRows) {
            // Both ends are inclusive, so each step holds exactly ScreenRows rows and the next one
            // starts right after them.
            m.hold(top, top + ScreenRows - 1);
            // Memory is sampled at the start and then at every hundredth screen, which keeps the
            // walk quick.
            if (top % (100 * ScreenRows) == 0)
                most = std::max(most, ProcessMemory::resident());
        }
        if (!jump(*g, toRow, &image))
            return 5;
        most = std::max(most, ProcessMemory::resident());
        // The peak is reported, not the final size, so memory given back on the way still counts.
        grown = most - before;
    }
    // The block above has ended, so the grid and its session are gone before the database is
    // withdrawn and closed.
    framework::FrameworkContext::instance().setDatabase(nullptr);
    std::printf("GRIDMEMORY %ld\n", grown);
    return 0;
}

bool GridScenes::memoryInChild(const platform::ConnectionConfig& cfg, int toRow, long* growth)
{
    // This text is what the worker passes to configFromText. The child opens the parent's loaded
    // table and creates none.
    const QString config = cfg.isPostgres() ? QStringLiteral("pg:") + cfg.pgSchema : QStringLiteral("sqlite:") + cfg.sqliteFile;
    QProcess p;
    // Only stderr is passed through, since stdout carries the result.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(testsupport::selfExecutable(), {QStringLiteral("--worker"), MemoryWorker, config, QString::number(toRow)});
    // The limit is in milliseconds, ten minutes for a walk.
    if (!p.waitForFinished(600'000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "grid memory to row %d: the child failed (%d)\n", toRow, p.exitCode());
        return false;
    }
    // The child's whole output has to be the one result line; further words make the split longer
    // than two parts and the measurement fails.
    const QStringList parts = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(u' ');
    if (parts.size() != 2 || parts[0] != u"GRIDMEMORY")
        return false;
    *growth = parts[1].toLong();
    return true;
}

} // namespace bench
