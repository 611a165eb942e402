// The search popup of a browse form over the standard grid: opened by F7 or the
// SEARCH task on the grid's current column, it moves the grid's table to the first
// record that begins with the typed text; its window stays inside the UI area. The
// browse grid of a code list has the focus again after SAVE or REVERT.

#include "tests/framework/FormSetFixture.h"

#include "framework/forms/FormTaskDispatcher.h"
#include "framework/session/env.h"
#include "framework/lookup/xfrmsetdatalookup.h"
#include "framework/grid/xclmnstd.h"
#include "framework/lookup/xfrmsrch.h"
#include "framework/grid/xgrdstd.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace framework;

namespace formsettest {
namespace {

// A code list over HDR with the standard browse grid of its data source.
class HdrCodeList : public xfrmsetdatalookup {
public:
    HdrCodeList()
    {
        cdatasource = QStringLiteral("HDR");
        caption = QStringLiteral("Zaglavlja");
    }

protected:
    bool load() override
    {
        if (!DataFunc::DBOpenAlias(*datasession(), QStringLiteral("data!hdr"), QStringLiteral("HDR")))
            return false;
        datasession()->cursor(u"HDR")->setOrder(QStringLiteral("broj"));
        datasession()->cursor(u"HDR")->goTop();
        return true;
    }
    void unload() override { DataFunc::DBCloseAlias(*datasession(), QStringLiteral("HDR")); }
};

class SearchPopupTest : public FormSetTest {
protected:
    SearchPopupTest() { seed({{"A100", {}}, {"B200", {}}, {"B300", {}}, {"C400", {}}}); }

    static xgrdstd* gridof(xfrmsetdatalookup* fs) { return qobject_cast<xgrdstd*>(fs->browsegrid()); }

    // The logical column of the grid bound to `field`; -1 when none.
    static int columnof(const xgrdstd& g, const QString& field)
    {
        for (xclmnstd* c : g.columns())
            if (c->controlsource.endsWith(u'.' + field, Qt::CaseInsensitive))
                return c->section();
        return -1;
    }

    static void key(QWidget* to, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(to, &press);
    }

    static xfrmsrch* popupof(const xfrmstd* form) { return qobject_cast<xfrmsrch*>(form->oSearchObject.data()); }

    QString broj(xfrmsetdatastd* fs) { return text(*fs->datasession()->cursor(u"HDR"), u"broj"); }
    QString brojAtRow(xgrdstd& g)
    {
        return g.gridmodel()->data(g.gridmodel()->index(g.currentrow(), columnof(g, QStringLiteral("broj")))).toString().trimmed();
    }
};

TEST_F(SearchPopupTest, F7OnAColumnFindsByItsField)
{
    struct Case {
        const char* name;
        bool reordered;      // naziv moved to the first display position
        const char* column;  // the grid's current column
        const char* typed;
        const char* found;   // broj of the record found
    };
    const Case cases[] = {
        {"code column", false, "broj", "B3", "B300"},
        {"name column", false, "naziv", "Naziv C", "C400"},
        {"name column moved first", true, "naziv", "Naziv B2", "B200"},
        {"code column after the move", true, "broj", "C", "C400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* fs = open<HdrCodeList>();
        xgrdstd* g = gridof(fs);
        ASSERT_NE(g, nullptr);
        xfrmstd* b = fs->frmBrowse();
        if (c.reordered)
            g->horizontalHeader()->moveSection(g->horizontalHeader()->visualIndex(columnof(*g, QStringLiteral("naziv"))),
                                               0);
        ASSERT_TRUE(g->setcurrentrow(0, columnof(*g, QString::fromLatin1(c.column))));
        ASSERT_EQ(FormTaskDispatcher::focusedcontrol(*b), g) << "the code list starts with its grid focused";

        key(g, Qt::Key_F7);
        xfrmsrch* popup = popupof(b);
        ASSERT_NE(popup, nullptr) << "F7 on the grid opens the framework's popup";
        EXPECT_EQ(popup->caption(), u"Traženje");
        EXPECT_EQ(popup->calias, u"HDR");
        EXPECT_EQ(popup->cfield, QStringLiteral("HDR.") + QString::fromLatin1(c.column));

        popup->typetext(QString::fromLatin1(c.typed));
        EXPECT_EQ(broj(fs), QString::fromLatin1(c.found));
        EXPECT_EQ(brojAtRow(*g), QString::fromLatin1(c.found)) << "the found record is the grid's row";

        // a text that no record begins with: the grid keeps its row and the popup stays
        popup->typetext(QStringLiteral("ZZZ"));
        EXPECT_EQ(brojAtRow(*g), QString::fromLatin1(c.found));
        flush();
        ASSERT_EQ(popupof(b), popup);

        // Enter searches once more and closes
        popup->txtsearch()->setText(QString::fromLatin1(c.typed));
        key(popup, Qt::Key_Return);
        flush();
        EXPECT_EQ(popupof(b), nullptr);
        EXPECT_EQ(broj(fs), QString::fromLatin1(c.found));
        fs->release();
        flush();
    }
}

TEST_F(SearchPopupTest, ABrowseFormSetThatIsNoCodeListGetsThePopup)
{
    auto* fs = open();
    xfrmstd* b = fs->frmBrowse();
    auto* g = new xgrdstd(b);
    g->setObjectName(QStringLiteral("browsegrid"));
    g->recordsource = QStringLiteral("HDR");
    g->Init();
    g->setFocus();
    ASSERT_TRUE(g->setcurrentrow(0, columnof(*g, QStringLiteral("broj"))));
    b->exectask(QStringLiteral("SEARCH"));
    xfrmsrch* popup = popupof(b);
    ASSERT_NE(popup, nullptr) << "the popup is there without any code list opened";
    popup->typetext(QStringLiteral("B2"));
    EXPECT_EQ(text(fs->hdr(), u"broj"), u"B200");
    popup->closepopup();
    flush();
}

TEST_F(SearchPopupTest, GridHasTheFocusAgainAfterSaveOrRevert)
{
    for (const char* task : {"SAVE", "REVERT"}) {
        SCOPED_TRACE(task);
        auto* fs = open<HdrCodeList>();
        xfrmstd* b = fs->frmBrowse();
        auto* other = new QLineEdit(b);
        b->exectask(QStringLiteral("EDIT"));
        other->setFocus();
        ASSERT_EQ(FormTaskDispatcher::focusedcontrol(*b), other);
        fs->frmData()->exectask(QString::fromLatin1(task));
        EXPECT_TRUE(b->visible());
        EXPECT_EQ(FormTaskDispatcher::focusedcontrol(*b), fs->browsegrid());
        // and F7 reaches the grid again
        key(fs->browsegrid(), Qt::Key_F7);
        EXPECT_NE(popupof(b), nullptr);
        fs->release();
        flush();
    }
}

TEST_F(SearchPopupTest, PopupStaysInsideTheUIArea)
{
    FrameworkContext& ctx = FrameworkContext::instance();
    env* before = env::current();
    env oenv;
    env::setCurrent(&oenv);
    oenv.setUIArea(10, 40, 300, 200);
    struct Case {
        const char* name;
        QRect placed;
        QRect kept;
    };
    const Case cases[] = {
        {"inside", QRect(50, 60, 120, 60), QRect(50, 60, 120, 60)},
        {"left of and above", QRect(-20, 0, 120, 60), QRect(10, 40, 120, 60)},
        {"past the right and bottom", QRect(280, 230, 120, 60), QRect(190, 180, 120, 60)},
        {"larger than the area", QRect(0, 0, 500, 400), QRect(10, 40, 300, 200)},
    };
    auto* fs = open<HdrCodeList>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* popup = new xfrmsrch(fs->browsegrid(), fs, 0);
        popup->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        popup->setMinimumSize(0, 0);
        popup->setGeometry(c.placed);
        popup->keepinsidearea();
        EXPECT_EQ(popup->geometry(), c.kept);
        delete popup;
    }
    // opened by SEARCH: its maximum size is the area's and it is shown inside it
    fs->browsegrid()->setFocus();
    fs->frmBrowse()->exectask(QStringLiteral("SEARCH"));
    xfrmsrch* popup = popupof(fs->frmBrowse());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->maximumSize(), QSize(300, 200));
    popup->move(400, 0);
    popup->keepinsidearea();
    EXPECT_TRUE(QRect(10, 40, 300, 200).contains(popup->frameGeometry())) << popup->frameGeometry().x();
    popup->closepopup();
    flush();

    // inside the main window: the subwindow stays inside the MDI area as well
    {
        QMdiArea mdi;
        mdi.resize(250, 150);
        ctx.setMdiArea(&mdi);
        auto* inner = new xfrmsrch(fs->browsegrid(), fs, 0);
        inner->setvisible(true);
        QMdiSubWindow* sw = inner->subwindow();
        ASSERT_NE(sw, nullptr);
        sw->setGeometry(200, 120, 120, 60);
        inner->keepinsidearea();
        const QRect room(QPoint(0, 0), mdi.viewport()->size());
        EXPECT_TRUE((QRect(10, 40, 300, 200) & room).contains(sw->geometry())) << sw->x() << "," << sw->y();
        ctx.setMdiArea(nullptr);
        delete sw;
    }
    env::setCurrent(before);
    ctx.setUiArea(0, 0);
}

} // namespace
} // namespace formsettest
