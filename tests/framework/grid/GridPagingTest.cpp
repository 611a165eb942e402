// The browse grid over more rows than it holds: scrolled both ways and jumped it
// shows the right rows, reading a few pages per move; jumps far into a large table
// land where the keys say and the positions come right at the top; rows changed on
// another workstation show after a refresh; rows with pending changes keep them
// through scrolling away and back.

#include "framework/forms/FrameworkContext.h"
#include "framework/grid/xgrdstd.h"
#include "platform/db/DataSession.h"
#include "platform/db/internal/SqlConnection.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

using namespace framework;
using platform::Cursor;

namespace {

const char* PagingJson = R"J({
  "name": "pgr",
  "fields": [
    {"name": "kod", "type": "C", "width": 6, "caption": "Šifra"},
    {"name": "naziv", "type": "C", "width": 20}
  ],
  "tags": [{"name": "kod", "key": "kod"}]
})J";

constexpr int Visible = 20;

QString key(int n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

class GridPagingTest : public ::testing::Test {
protected:
    // pgs: the fields of pgr
    static QString otherTable() { return QString::fromUtf8(PagingJson).replace(QStringLiteral("\"pgr\""), QStringLiteral("\"pgs\"")); }
    GridPagingTest() : tdb({QString::fromUtf8(PagingJson), otherTable()}), s(tdb.db())
    {
        FrameworkContext::instance().setDatabase(&tdb.db());
    }
    ~GridPagingTest() override { FrameworkContext::instance().setDatabase(nullptr); }

    // Rows kod key(keyOf(0)) .. key(keyOf(rows - 1)), appended out of key order.
    void seed(int rows, const std::function<int(int)>& keyOf = [](int n) { return n; })
    {
        platform::DataSession w(tdb.db());
        ASSERT_TRUE(w.use(QStringLiteral("pgr"), QStringLiteral("pgr")));
        Cursor& c = *w.cursor(u"pgr");
        c.setBufferMode(5);
        ASSERT_TRUE(w.begin());
        for (int i = 0; i < rows; ++i) {
            const int n = int(qint64(i) * 7919 % rows);
            c.append();
            c.setValue(u"kod", key(keyOf(n)));
            c.setValue(u"naziv", QStringLiteral("naziv %1").arg(n));
        }
        ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
        ASSERT_TRUE(w.commitTransaction());
    }

    // A grid of Visible rows over pgr in kod order.
    std::unique_ptr<xgrdstd> open()
    {
        if (!s.cursor(u"pgr")) {
            EXPECT_TRUE(s.use(QStringLiteral("pgr"), QStringLiteral("pgr")));
        }
        EXPECT_TRUE(s.cursor(u"pgr")->setOrder(QStringLiteral("kod")));
        auto g = std::make_unique<xgrdstd>();
        g->setdatasession(&s);
        g->recordsource = QStringLiteral("pgr");
        g->resize(400, 400);
        g->Init();
        const int rowHeight = g->rowHeight(0) > 0 ? g->rowHeight(0) : 19;
        g->resize(400, Visible * rowHeight + g->height() - g->viewport()->height());
        return g;
    }

    static QString cell(xgrdstd& g, int row, int column = 0)
    {
        return g.gridmodel()->indexAt(row, column).data().toString().trimmed();
    }
    // Scrolls the grid as its scroll bar would and paints it.
    static void scrollTo(xgrdstd& g, int top)
    {
        g.tablescrollbar()->setValue(top);
        QImage image(g.size(), QImage::Format_ARGB32_Premultiplied);
        g.render(&image);
        QCoreApplication::processEvents();
    }
    quint64 statements() { return tdb.db().shared().statementsRun(); }
    // Changes pgr as another workstation: `change` on its cursor, then its commit.
    void elsewhere(const std::function<void(Cursor&)>& change)
    {
        auto other = tdb.openAnother();
        platform::DataSession w(*other);
        ASSERT_TRUE(w.use(QStringLiteral("pgr"), QStringLiteral("pgr")));
        Cursor& c = *w.cursor(u"pgr");
        change(c);
        ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
    }

    testsupport::TestDatabase tdb;
    platform::DataSession s;
};

TEST_F(GridPagingTest, ScrolledBothWaysAndJumpedShowsTheRightRows)
{
    constexpr int Rows = 1500;
    seed(Rows);
    auto g = open();
    CursorTableModel& m = *g->gridmodel();
    ASSERT_EQ(m.total(), Rows);
    EXPECT_TRUE(m.countExact());
    const int bound = CursorTableModel::MaxRows + CursorTableModel::NextPage;

    // Down and up again a screen at a time, as the view asks for the rows.
    auto walk = [&](int from, int to, int step) {
        int wrong = 0, most = 0;
        const int pages = m.pagesRead();
        const quint64 queries = statements();
        for (int top = from; step > 0 ? top <= to : top >= to; top += step) {
            m.hold(top, std::min(top + Visible - 1, Rows - 1));
            for (int r = top; r < std::min(top + Visible, Rows); ++r)
                wrong += cell(*g, r) != key(r);
            most = std::max(most, m.heldRows());
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_LE(most, bound);
        // one query a page, each row read once on the way
        EXPECT_EQ(statements() - queries, quint64(m.pagesRead() - pages));
        return m.pagesRead() - pages;
    };
    EXPECT_LE(walk(0, Rows - Visible, Visible), Rows / CursorTableModel::NextPage + 1);
    EXPECT_LE(walk(Rows - Visible, 0, -Visible), (Rows - CursorTableModel::MaxRows) / CursorTableModel::NextPage + 2);

    // Jumps of the scroll bar read a few pages and show the rows of that place.
    for (int top : {750, Rows - Visible, 3, 1200, 40, 999, 0, 620}) {
        SCOPED_TRACE(top);
        const int pages = m.pagesRead();
        scrollTo(*g, top);
        EXPECT_EQ(cell(*g, top), key(top));
        EXPECT_EQ(cell(*g, top + Visible - 1), key(top + Visible - 1));
        EXPECT_EQ(cell(*g, top, 1), QStringLiteral("naziv %1").arg(top));
        EXPECT_LE(m.pagesRead() - pages, 6);
        EXPECT_LE(m.heldRows(), bound);
    }

    // The grid's scroll bar spans every row.
    g->show();
    QScrollBar& bar = *g->tablescrollbar();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.maximum(), Rows - g->visiblerows());
    EXPECT_EQ(bar.pageStep(), g->visiblerows());

    // Ctrl+End and Ctrl+Home move the record; a seek brings the grid to the record.
    Cursor& c = *s.cursor(u"pgr");
    QTest::keyClick(g.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar.value(), bar.maximum());
    EXPECT_EQ(g->currentrow(), Rows - 1);
    EXPECT_EQ(c.value(u"kod").text(), key(Rows - 1));
    QTest::keyClick(g.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(g->currentrow(), 0);
    EXPECT_EQ(c.value(u"kod").text(), key(0));
    ASSERT_TRUE(c.seek(key(777)));
    g->syncrow();
    EXPECT_EQ(g->currentrow(), 777);
    EXPECT_EQ(cell(*g, 777), key(777));
    QTest::keyClick(g.get(), Qt::Key_Down);
    EXPECT_EQ(c.value(u"kod").text(), key(778));
}

TEST_F(GridPagingTest, RowsFetchedByTheViewComeAfterThoseHeldAndTheCurrentRowStays)
{
    constexpr int Rows = 150;
    seed(Rows);
    auto g = open();
    CursorTableModel& m = *g->gridmodel();
    ASSERT_TRUE(g->setcurrentrow(5));
    ASSERT_LT(m.rowCount(), Rows);
    int resets = 0;
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&] { ++resets; });
    while (m.canFetchMore({}))
        m.fetchMore({});
    EXPECT_EQ(m.rowCount(), Rows);
    EXPECT_EQ(m.firstHeld(), 0);
    EXPECT_EQ(m.index(Rows - 1, 0).data().toString().trimmed(), key(Rows - 1));
    EXPECT_EQ(resets, 0) << "the last page is read on, not from the bottom";
    EXPECT_EQ(g->currentrow(), 5);
    EXPECT_EQ(s.cursor(u"pgr")->value(u"kod").text(), key(5));
}

TEST_F(GridPagingTest, FarJumpsInALargeTableLandByTheKeysAndPositionsComeRight)
{
    // Keys with a gap after the first quarter of the rows, or spread thin over the
    // last rows: a far jump lands on keys after the gap (thin keys) at a view row too
    // low (too high), which the walk up to the top puts right.
    const int rows = int(platform::CursorPages::ExactCount) + 4000;
    struct Keys {
        std::function<int(int)> keyOf;       // the key of the row at a place
        std::function<int(int)> positionOf;  // and back
    };
    const int dense = int(platform::CursorPages::ExactCount);
    const Keys cases[] = {
        {[](int n) { return n < 6000 ? n : n + 100'000; }, [](int k) { return k < 6000 ? k : k - 100'000; }},
        {[=](int n) { return n < dense ? n : dense + (n - dense) * 20; },
         [=](int k) { return k < dense ? k : dense + (k - dense) / 20; }},
    };
    for (const Keys& keys : cases) {
        SCOPED_TRACE(keys.keyOf(rows - 1));
        const auto& keyOf = keys.keyOf;
        const auto& positionOf = keys.positionOf;
        seed(rows, keyOf);
        auto g = open();
        CursorTableModel& m = *g->gridmodel();
        EXPECT_FALSE(m.countExact());
        EXPECT_NEAR(m.total(), rows, rows / 100);

        // A jump past the rows worth counting costs a few queries and shows rows in
        // key order.
        const int far = int(platform::CursorPages::ExactCount) + 1000;
        const quint64 queries = statements();
        scrollTo(*g, far);
        EXPECT_LE(statements() - queries, 5u);
        EXPECT_FALSE(m.positionsExact());
        const int landed = positionOf(cell(*g, far).toInt());
        EXPECT_NE(landed, far);
        for (int k = 1; k < Visible; ++k)
            ASSERT_EQ(cell(*g, far + k), key(keyOf(landed + k)));

        // Walked up to the top, the first row comes to view row 0 and the view keeps
        // showing the rows it showed as the positions are put right.
        QScrollBar& bar = *g->tablescrollbar();
        for (int step = 0; step < rows / 100 + 10 && bar.value() > 0; ++step) {
            bar.setValue(std::max(0, bar.value() - 100));
            QImage image(g->size(), QImage::Format_ARGB32_Premultiplied);
            g->render(&image);
            const QString shown = cell(*g, bar.value());
            QCoreApplication::processEvents();
            ASSERT_EQ(cell(*g, bar.value()), shown) << "the rows shown moved";
        }
        EXPECT_EQ(cell(*g, 0), key(0));
        m.hold(6000, 6000);
        EXPECT_EQ(cell(*g, 6000), key(keyOf(6000)));
        EXPECT_TRUE(m.positionsExact());
        EXPECT_NEAR(m.total(), rows, rows / 100);

        // Ctrl+End: the last row at the end of the count.
        QTest::keyClick(g.get(), Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(s.cursor(u"pgr")->value(u"kod").text(), key(keyOf(rows - 1)));
        EXPECT_EQ(cell(*g, m.total() - 1), key(keyOf(rows - 1)));
        g.reset();
        ASSERT_TRUE(s.cursor(u"pgr")->zap());
        s.close(QStringLiteral("pgr"));
    }
}

TEST_F(GridPagingTest, RowsChangedOnAnotherWorkstationShowAfterARefresh)
{
    seed(300);
    auto g = open();
    EXPECT_EQ(cell(*g, 5, 1), QStringLiteral("naziv 5"));

    elsewhere([](Cursor& c) {
        ASSERT_TRUE(c.seek(key(5), QStringLiteral("kod")));
        ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("s druge stanice")));
        ASSERT_TRUE(c.seek(key(10), QStringLiteral("kod")));
        ASSERT_TRUE(c.deleteCurrent());
    });

    g->refreshgrid();
    EXPECT_EQ(cell(*g, 5, 1), QStringLiteral("s druge stanice"));
    EXPECT_EQ(cell(*g, 10), key(11));
    EXPECT_EQ(g->gridmodel()->total(), 299);
}

// A row stored where the rows held do not reach (as after a save) is shown in its
// place by reading around it, not every page down to it; the places stay exact.
TEST_F(GridPagingTest, ARowStoredFarFromTheRowsHeldShowsInItsPlaceAfterARefresh)
{
    constexpr int Rows = 600;
    seed(Rows, [](int n) { return 2 * n; });
    auto g = open();
    CursorTableModel& m = *g->gridmodel();
    Cursor& c = *s.cursor(u"pgr");
    c.setBufferMode(5);
    struct Case {
        int kod;
        int place;
        int before;   // the kod of the row before it
    };
    int added = 0;
    for (const Case k : {Case{2 * Rows + 1, Rows, 2 * Rows - 2}, Case{601, 301, 600}, Case{3, 2, 2}}) {
        SCOPED_TRACE(k.kod);
        ASSERT_TRUE(c.append());
        ASSERT_TRUE(c.setValue(u"kod", key(k.kod)));
        ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("nova")));
        ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
        ++added;
        const int pages = m.pagesRead();
        g->refreshgrid();
        EXPECT_LE(m.pagesRead() - pages, 2);
        EXPECT_EQ(g->currentrow(), k.place);
        EXPECT_EQ(cell(*g, k.place, 1), QStringLiteral("nova"));
        EXPECT_TRUE(m.positionsExact());
        EXPECT_EQ(m.total(), Rows + added);
        EXPECT_TRUE(m.countExact());
        scrollTo(*g, 0);
        EXPECT_EQ(cell(*g, 0), key(0));
        scrollTo(*g, k.place > Visible ? k.place - Visible : 0);
        EXPECT_EQ(cell(*g, k.place - 1), key(k.before));
        EXPECT_EQ(cell(*g, k.place, 1), QStringLiteral("nova"));
    }
}

// The rows held are read again by their keys only over the table they came from: the
// alias opened again on another table with the same row ids shows that table's rows.
TEST_F(GridPagingTest, AnAliasOpenedAgainOnAnotherTableShowsThatTablesRows)
{
    seed(50);
    {
        platform::DataSession w(tdb.db());
        ASSERT_TRUE(w.use(QStringLiteral("pgs"), QStringLiteral("pgs")));
        Cursor& c = *w.cursor(u"pgs");
        c.setBufferMode(5);
        for (int i = 0; i < 50; ++i) {
            const int n = i * 7919 % 50; // as seed() orders them: the same row ids
            ASSERT_TRUE(c.append());
            ASSERT_TRUE(c.setValue(u"kod", key(n)));
            ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("druga %1").arg(n)));
        }
        ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
    }
    auto g = open();
    EXPECT_EQ(cell(*g, 5, 1), QStringLiteral("naziv 5"));
    ASSERT_TRUE(s.close(QStringLiteral("pgr")));
    ASSERT_TRUE(s.use(QStringLiteral("pgs"), QStringLiteral("pgr")));
    Cursor& c = *s.cursor(u"pgr");
    ASSERT_TRUE(c.setOrder(QStringLiteral("kod")));
    ASSERT_TRUE(c.goTop());
    g->refreshgrid();
    EXPECT_EQ(cell(*g, 5, 1), QStringLiteral("druga 5"));
}

// A short list shown again after a save reads its rows by their keys alone, the row
// saved with them, and shows a row changed on another workstation.
TEST_F(GridPagingTest, AShortListShownAgainAfterASaveReadsItsRowsByTheirKeys)
{
    seed(30);
    auto g = open();
    const auto refreshed = [&] {
        const quint64 before = statements();
        g->refreshgrid();
        return statements() - before;
    };
    Cursor& c = *s.cursor(u"pgr");
    c.setBufferMode(5);
    ASSERT_TRUE(c.append());
    ASSERT_TRUE(c.setValue(u"kod", key(15) + QStringLiteral("a")));
    ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("nova")));
    ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
    EXPECT_EQ(refreshed(), 3u) << "the ends of the row ids, the count, the page by its keys";
    EXPECT_EQ(cell(*g, 16, 1), QStringLiteral("nova"));
    EXPECT_EQ(cell(*g, 17), key(16));
    EXPECT_EQ(g->currentrow(), 16);

    elsewhere([](Cursor& o) {
        ASSERT_TRUE(o.seek(key(3), QStringLiteral("kod")));
        ASSERT_TRUE(o.setValue(u"naziv", QStringLiteral("s druge stanice")));
    });
    g->refreshgrid();
    EXPECT_EQ(cell(*g, 3, 1), QStringLiteral("s druge stanice"));
    EXPECT_EQ(cell(*g, 16, 1), QStringLiteral("nova"));
}

TEST_F(GridPagingTest, PendingRowsStayThroughScrollingAwayAndBack)
{
    constexpr int Rows = 1500;
    seed(Rows);
    auto g = open();
    CursorTableModel& m = *g->gridmodel();
    Cursor& c = *s.cursor(u"pgr");
    c.setBufferMode(5);

    ASSERT_TRUE(g->setcurrentrow(10));
    ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("na čekanju")));
    ASSERT_TRUE(c.append());
    ASSERT_TRUE(c.setValue(u"kod", key(10) + QStringLiteral("a")));
    ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("dodan")));
    g->refreshgrid();
    EXPECT_EQ(m.total(), Rows + 1);
    EXPECT_EQ(cell(*g, 10, 1), QStringLiteral("na čekanju"));
    EXPECT_EQ(cell(*g, 11, 1), QStringLiteral("dodan"));

    // Far away the rows near the top are no longer held ...
    scrollTo(*g, 700);
    scrollTo(*g, Rows - Visible);
    EXPECT_EQ(m.recnoAt(10), 0);
    EXPECT_EQ(cell(*g, Rows), key(Rows - 1));
    // ... and back they show their pending changes.
    scrollTo(*g, 0);
    EXPECT_EQ(cell(*g, 10, 1), QStringLiteral("na čekanju"));
    EXPECT_EQ(cell(*g, 11, 1), QStringLiteral("dodan"));
    EXPECT_EQ(cell(*g, 12), key(11));
    EXPECT_EQ(c.pendingCount(), 2);
    EXPECT_LE(m.heldRows(), CursorTableModel::MaxRows + CursorTableModel::NextPage);
}

} // namespace
