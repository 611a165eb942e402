#pragma once
// What the grid benchmarks time, on SQLite and on PostgreSQL alike, over a table of
// a million generated rows ordered by a tag:
//   - the first screen: the browse grid opened over the table and painted, against a
//     plain QTableView over a QStandardItemModel that holds only the rows shown (the
//     floor: what any grid pays to paint a screen), and against a QTableView over a
//     QSqlQueryModel of the whole ordered table;
//   - row 500,000 reached from the top and painted: the grid's scroll bar dragged
//     there (a painted screen every step of the drag) against the QSqlQueryModel's
//     view fetching until it holds that row;
//   - a jump of the scroll bar to the middle, painted;
//   - the grid's memory after it was walked a screen at a time to a row, in a child
//     process of its own.
// Screens are painted offscreen into an image of the size of a window.

#include "framework/grid/xgrdstd.h"
#include "platform/db/DataSession.h"
#include "platform/db/Database.h"

#include <QImage>
#include <QStringList>
#include <memory>

namespace bench {

class GridScenes {
public:
    static constexpr int Rows = 1'000'000;
    static constexpr int ScreenRows = 40;
    static constexpr int Middle = 500'000;
    static constexpr int DragSteps = 50;
    static const QString Table;

    static QString tableJson();
    // The image a screen is painted into.
    static QImage screen();

    // A grid over the table, opened (columns, first page), not painted yet.
    struct Grid {
        std::unique_ptr<platform::DataSession> session;
        std::unique_ptr<framework::xgrdstd> grid;
    };
    static std::unique_ptr<Grid> open(platform::Database& db);

    // The grid opened and painted; false on a fault.
    static bool firstScreen(platform::Database& db, QImage* image);
    // The texts and captions of the rows of the first screen, as the grid shows them.
    static bool screenTexts(platform::Database& db, QList<QStringList>* rows, QStringList* captions);
    static bool floorScreen(const QList<QStringList>& rows, const QStringList& captions, QImage* image);
    // A QTableView over a QSqlQueryModel of the whole table in the tag's order, made
    // to hold row `toRow` (0: the first screen) and painted there.
    static bool queryModelScreen(platform::Database& db, int toRow, QImage* image);
    // The grid opened and its scroll bar dragged from the top to `toRow` in `steps`
    // moves, each painted.
    static bool gridDrag(platform::Database& db, int toRow, int steps, QImage* image);
    // An open grid's scroll bar set to `toRow`, painted.
    static bool jump(Grid& g, int toRow, QImage* image);

    // The growth of the resident set (bytes) of a child process that opens the grid
    // and walks it a screen at a time down to `toRow`.
    static void registerMemoryWorker();
    static bool memoryInChild(const platform::ConnectionConfig& cfg, int toRow, long* growth);

private:
    static int memoryWorker(const QStringList& args);
};

} // namespace bench
