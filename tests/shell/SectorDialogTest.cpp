// The sector dialog and the navigation-bar test window: nothing opens them; they
// open and close offscreen.

#include "framework/controls/xcmdstd.h"
#include "framework/controls/xlststd.h"
#include "framework/forms/FrameworkContext.h"
#include "shell/MainWindow.h"
#include "shell/NavigatorWidget.h"
#include "shell/listbartest_toremove.h"
#include "shell/sector.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Each way of closing gets a dialog of its own, so the opening checks are repeated three times and
// no case sees the state left by another.
TEST(SectorDialogTest, OpensWithItsListAndClosesByEveryButton)
{
    testsupport::TestDatabase tdb;
    struct Case {
        const char* how;
        std::function<void(shell::sector&)> close;
    } cases[] = {
        {"OK", [](shell::sector& d) { QTest::mouseClick(d.okbutton(), Qt::LeftButton); }},
        {"Cancel", [](shell::sector& d) { QTest::mouseClick(d.cancelbutton(), Qt::LeftButton); }},
        {"Esc", [](shell::sector& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        shell::sector d(&tdb.db());
        // open() returns at once while the dialog stays modal, so the test can inspect it and
        // press its buttons; exec() would block here.
        d.open();
        QCoreApplication::processEvents();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.isModal());
        EXPECT_EQ(d.windowTitle(), "Odaberite područje rada");
        ASSERT_NE(d.datasession(), nullptr);
        EXPECT_TRUE(d.datasession()->settings().database.isEmpty()) << "no current database";
        EXPECT_EQ(d.datasession()->settings().point, u',');
        ASSERT_EQ(d.sectordata().size(), 5);
        // The first two of the five entries hold a window, created but not shown. They are the two
        // entries that appear without a text in the list below.
        EXPECT_TRUE(d.sectordata()[0].window && d.sectordata()[1].window);
        EXPECT_FALSE(d.sectordata()[0].window->isVisible());
        QStringList shown;
        for (int i = 0; i < d.list()->count(); ++i)
            shown << d.list()->item(i)->text();
        EXPECT_EQ(shown, (QStringList{"", "", "Item 1", "Item 2", "Item 3"}));
        EXPECT_EQ(d.okbutton()->text(), "&OK");
        EXPECT_EQ(d.cancelbutton()->text(), "&Cancel");
        EXPECT_FALSE(d.cancelbutton()->lprofile);
        c.close(d);
        QCoreApplication::processEvents();
        EXPECT_FALSE(d.isVisible());
    }
}

// Notes each click as folder:index and then calls the base class, so the normal handling still
// takes place.
class RecordingBar : public shell::listbartest_toremove {
public:
    void onclick(const QString& folder, int index) override
    {
        clicks << folder + u':' + QString::number(index);
        listbartest_toremove::onclick(folder, index);
    }
    QStringList clicks;
};

TEST(SectorDialogTest, TheNavigationBarWindowStaysBehindAndPassesItsClicks)
{
    shell::MainWindow window;
    window.resize(900, 600);
    window.show();
    QCoreApplication::processEvents();
    // Gives the MDI area a second window; without it there would be nothing for the bar to stay
    // behind.
    auto* other = new QWidget;
    QMdiSubWindow* front = window.mdiArea()->addSubWindow(other);
    front->show();

    // A QPointer becomes null when its object is destroyed, which is how the end of the test sees
    // that release() really led to deletion.
    QPointer<RecordingBar> bar = new RecordingBar;
    bar->navigator()->addFolder(QStringLiteral("prva"), QStringLiteral("Prva"));
    bar->navigator()->addButton(QStringLiteral("prva"), QStringLiteral("Jedan"), QString(), QString(), QString());
    bar->navigator()->addButton(QStringLiteral("prva"), QStringLiteral("Dva"), QString(), QString(), QString());
    // No window is passed in: the bar has to find the MDI area of the open main window itself.
    bar->showbehind();
    QCoreApplication::processEvents();
    QMdiSubWindow* sw = bar->subwindow();
    ASSERT_NE(sw, nullptr);
    EXPECT_TRUE(sw->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(sw->windowFlags() & Qt::WindowTitleHint);
    EXPECT_EQ(bar->width(), shell::listbartest_toremove::Width);
    // Equal minimum and maximum mean that the width is fixed.
    EXPECT_EQ(bar->minimumWidth(), bar->maximumWidth());
    // StackingOrder lists the topmost window last, so the first entry is the rearmost.
    EXPECT_EQ(window.mdiArea()->subWindowList(QMdiArea::StackingOrder).first(), sw) << "behind the other windows";

    QTest::mouseClick(bar->navigator()->button(QStringLiteral("prva"), QStringLiteral("Dva")), Qt::LeftButton);
    // Indexes count from zero within the folder: Dva was added second, hence prva:1.
    EXPECT_EQ(bar->clicks, QStringList{"prva:1"});

    bar->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(bar);
    // Only the window with other is left; the bar has taken its subwindow with it.
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), 1);
}

} // namespace
