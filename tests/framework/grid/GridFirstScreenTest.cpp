// The browse grid's first screen: what its cells paint (the model's colours, the
// selection, the grid lines) and how a page read leaves the record pointer.

#include "framework/forms/FrameworkContext.h"
#include "framework/grid/GridScrollBar.h"
#include "framework/grid/xgrdstd.h"
#include "platform/db/DataSession.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QStyleOptionViewItem>

using namespace framework;
using platform::Value;

namespace {

// The caption has a letter outside ASCII, so the constructor decodes this text with fromUtf8. The
// tag kod is what seed() later orders by.
const char* ScreenJson = R"J({
  "name": "scr",
  "fields": [
    {"name": "kod", "type": "C", "width": 6, "caption": "Šifra"},
    {"name": "naziv", "type": "C", "width": 20}
  ],
  "tags": [{"name": "kod", "key": "kod"}]
})J";

// Each test's grid shares the session s with seed(), so both work on the same cursor under the
// alias scr.
class GridFirstScreenTest : public ::testing::Test {
protected:
    GridFirstScreenTest() : tdb({QString::fromUtf8(ScreenJson)}), s(tdb.db())
    {
        FrameworkContext::instance().setDatabase(&tdb.db());
    }
    // This body runs before the members are destroyed, so the context stops pointing at the
    // database while tdb is still alive.
    ~GridFirstScreenTest() override { FrameworkContext::instance().setDatabase(nullptr); }

    // Rows kod "000000", "000001", ... in place of any the table held.
    platform::Cursor& seed(int rows)
    {
        // A test may call seed() several times on one session; the alias is opened once and only
        // its rows are replaced.
        if (!s.cursor(u"scr")) {
            EXPECT_TRUE(s.use(QStringLiteral("scr"), QStringLiteral("scr")));
        }
        platform::Cursor& c = *s.cursor(u"scr");
        EXPECT_TRUE(c.zap());
        c.setBufferMode(5);
        for (int i = 0; i < rows; ++i) {
            c.append();
            // Zero padding to the field's six characters makes text order match number order;
            // unpadded, "10" would sort before "2".
            c.setValue(u"kod", QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
            c.setValue(u"naziv", QStringLiteral("naziv %1").arg(i));
        }
        EXPECT_TRUE(c.commit()) << c.lastError().message.toStdString();
        EXPECT_TRUE(c.setOrder(QStringLiteral("kod")));
        // goTop() is expected to return false on an empty table, so seed(0) passes as well.
        EXPECT_EQ(c.goTop(), rows > 0);
        return c;
    }

    // tdb must stay declared before s: the session is built on its database and has to be
    // destroyed first.
    testsupport::TestDatabase tdb;
    platform::DataSession s;
};

TEST_F(GridFirstScreenTest, PaintsTheModelsColoursTheSelectionAndTheGridLines)
{
    seed(5);
    xgrdstd g;
    g.setdatasession(&s);
    g.recordsource = QStringLiteral("scr");
    g.resize(400, 200);
    const QColor back(10, 200, 30), fore(200, 0, 150);
    // The style is chosen by key, not by view row. In kod order "000002" is view row 2; other rows
    // return an empty style and keep the palette's colours.
    g.setrowstyle([&](const platform::Cursor& c) {
        CursorTableModel::Style st;
        if (c.value(u"kod").text().trimmed() == u"000002") {
            st.back = back;
            st.fore = fore;
            st.bold = true;
        }
        return st;
    });
    g.Init();
    ASSERT_EQ(g.currentrow(), 0);

    QImage image(g.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    g.render(&image);
    // Cell positions are relative to the viewport, but the image is of the whole grid, so headers
    // and frame must be added as an offset.
    const QPoint vp = g.viewport()->mapTo(&g, QPoint(0, 0));
    auto cell = [&](int row, int col) {
        return QRect(g.columnViewportPosition(col), g.rowViewportPosition(row), g.columnWidth(col),
                     g.rowHeight(row))
            .translated(vp);
    };
    auto colours = [&](const QRect& r) {
        QSet<QRgb> seen;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                seen.insert(image.pixel(x, y));
        return seen;
    };
    // Past the text, near the right edge of the cell: the background alone.
    auto blank = [&](int row, int col) {
        // QRect::right() is the last pixel column inside the cell, where the grid line is drawn;
        // three pixels further left is clear of it.
        const QRect c = cell(row, col);
        return image.pixel(c.right() - 3, c.center().y());
    };

    EXPECT_EQ(blank(2, 1), back.rgb());
    EXPECT_TRUE(colours(cell(2, 0).adjusted(2, 2, -2, -2)).contains(fore.rgb()));
    // Row 0 is the current row, and the grid is never shown or activated, so the inactive
    // highlight colour applies.
    EXPECT_EQ(blank(0, 1), g.palette().color(QPalette::Inactive, QPalette::Highlight).rgb());
    EXPECT_EQ(blank(1, 1), g.palette().color(QPalette::Base).rgb());

    QStyleOptionViewItem opt;
    opt.initFrom(&g);
    // The style hint carries an ARGB value in an int; going through rgb() makes it opaque, as the
    // pixels compared with it are.
    const QRgb line = QColor::fromRgba(QRgb(g.style()->styleHint(QStyle::SH_Table_GridLineColor, &opt, &g))).rgb();
    // Rows 1 and 3 are neither selected nor specially styled.
    for (int row : {1, 3})
        for (int col : {0, 1}) {
            const QRect c = cell(row, col);
            EXPECT_EQ(image.pixel(c.right(), c.center().y()), line) << row << "," << col;
            // vertical lines only
            EXPECT_NE(image.pixel(c.center().x(), c.bottom()), line) << row << "," << col;
        }
    // Below the last row there are no cells and no lines.
    const QRect below = cell(4, 0).translated(0, g.rowHeight(4));
    EXPECT_EQ(image.pixel(below.right(), below.center().y()), g.palette().color(QPalette::Base).rgb());
}

TEST(GridScrollBarTest, PaintsTheStylesOwnBarInBands)
{
    struct Case {
        Qt::Orientation orientation;
        QSize size;
        int value;
    };
    const Case cases[] = {{Qt::Vertical, {15, 790}, 0}, {Qt::Vertical, {15, 333}, 70}, {Qt::Vertical, {15, 40}, 5},
                          {Qt::Horizontal, {600, 15}, 30}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.size.height());
        QScrollBar plain(k.orientation);
        GridScrollBar banded(k.orientation);
        QImage a(k.size, QImage::Format_ARGB32_Premultiplied), b(a.size(), a.format());
        // The cast gives both list entries one pointer type, without which the loop's list would
        // not compile.
        for (QScrollBar* bar : {&plain, static_cast<QScrollBar*>(&banded)}) {
            bar->resize(k.size);
            bar->setRange(0, 100);
            bar->setPageStep(20);
            bar->setValue(k.value);
        }
        // A new QImage has undefined contents, so both need the same fill before they can be
        // compared whole.
        a.fill(Qt::black);
        b.fill(Qt::black);
        plain.render(&a);
        banded.render(&b);
        EXPECT_TRUE(a == b);
    }
}

TEST_F(GridFirstScreenTest, FirstPageKeepsTheRecordAndCountsTheRows)
{
    struct Case {
        int rows;
        int current;     // the cursor's row before the grid opens
    };
    // These cover a full page with the record inside it and on its last row, a short page, seven
    // rows beyond a page, and no rows.
    const Case cases[] = {{CursorTableModel::PageSize, 10}, {CursorTableModel::PageSize, CursorTableModel::PageSize - 1}, {12, 11},
                          {CursorTableModel::PageSize + 7, 0}, {0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.rows);
        SCOPED_TRACE(k.current);
        platform::Cursor& c = seed(k.rows);
        // With current 0 the result of skip() is ignored, which also admits the empty table.
        ASSERT_TRUE(c.skip(k.current) || k.current == 0);
        const qint64 recno = c.recno();
        xgrdstd g;
        g.setdatasession(&s);
        g.recordsource = QStringLiteral("scr");
        g.Init();
        CursorTableModel& m = *g.gridmodel();
        EXPECT_EQ(m.pagesRead(), 1);
        EXPECT_EQ(m.heldRows(), qMin(k.rows, int(CursorTableModel::PageSize)));
        EXPECT_EQ(m.total(), k.rows);
        // With PageSize + 7 rows the total is exact although seven rows are not yet held.
        EXPECT_TRUE(m.countExact());
        EXPECT_EQ(c.recno(), recno);
        EXPECT_EQ(g.currentrow(), k.rows ? k.current : -1);
        // The rest of the rows, read as the view reaches them; the record stays.
        m.hold(0, k.rows - 1);
        // For the empty table the call above asks for 0 to -1, and nothing may be held afterwards.
        EXPECT_EQ(m.heldRows(), k.rows);
        EXPECT_EQ(m.total(), k.rows);
        EXPECT_EQ(c.recno(), recno);
    }
}

} // namespace
