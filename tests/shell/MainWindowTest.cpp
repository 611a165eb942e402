#include "framework/forms/FrameworkContext.h"
#include "framework/forms/FormSetRegistry.h"
#include "framework/forms/xfrmstd.h"
#include "framework/forms/xfrmstm.h"
#include "framework/messages/MessageSink.h"
#include "shell/MainWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Closing the main window ends the program; a form with unsaved changes keeps it open.
TEST(MainWindowTest, CloseWaitsForFormsWithUnsavedChanges)
{
    shell::MainWindow w;
    EXPECT_EQ(framework::FrameworkContext::instance().mdiArea(), w.mdiArea());
    w.show();
    QPointer<framework::xfrmstd> form = new framework::xfrmstd;
    form->setvisible(true);
    ASSERT_EQ(w.mdiArea()->subWindowList().size(), 1);
    form->setlupdated(true);

    int closed = 0;
    QObject::connect(&w, &shell::MainWindow::closed, [&] { ++closed; });
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(closed, 0);

    form->setlupdated(false);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(!form || form->isreleased());
}

// A stand-alone window registered by name opens in the MDI area from a dashboard
// command, closes with its subwindow and goes with the main window's forms; a
// factory that fails is reported, not silently ignored.
TEST(MainWindowTest, OpensStandAloneWindowsByName)
{
    framework::MessageSink sink;
    framework::FrameworkContext::instance().setSink(&sink);
    framework::FormSetRegistry& r = framework::FormSetRegistry::instance();
    QPointer<framework::xfrmstm> made;
    ASSERT_TRUE(r.addWindow(QStringLiteral("TestProzor"), [&made] {
        auto* w = new framework::xfrmstm;
        w->setcaption(QStringLiteral("Prozor"));
        w->setclosable(true);
        made = w;
        return w;
    }));
    ASSERT_TRUE(r.addWindow(QStringLiteral("lostprozor"), [] { return static_cast<framework::xfrmstm*>(nullptr); }));
    EXPECT_TRUE(r.contains(QStringLiteral("testprozor")));
    EXPECT_TRUE(r.isWindow(QStringLiteral("testprozor")));
    EXPECT_EQ(r.open(QStringLiteral("testprozor")), nullptr);

    {
        shell::MainWindow w;
        w.show();
        w.runCommand(QStringLiteral("do form testprozor"));
        ASSERT_TRUE(made);
        ASSERT_EQ(w.mdiArea()->subWindowList().size(), 1);
        QMdiSubWindow* sw = w.mdiArea()->subWindowList().first();
        EXPECT_EQ(framework::xfrm::formin(sw), made.data());
        EXPECT_EQ(sw->windowTitle(), QStringLiteral("Prozor"));
        EXPECT_TRUE(sw->isVisible());
        EXPECT_TRUE(sink.entries().isEmpty());

        // closing the subwindow deletes the window
        EXPECT_TRUE(sw->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(made);
        EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());

        EXPECT_TRUE(w.openForm(QStringLiteral("TESTPROZOR")));
        ASSERT_TRUE(made);
        EXPECT_TRUE(w.openForm(QStringLiteral("lostprozor")));
        ASSERT_EQ(sink.entries().size(), 1);
        EXPECT_TRUE(sink.entries().first().text.contains(u"lostprozor"));
        EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1);
        w.releaseForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(made);
    }

    // a form set registered under the name takes it over
    EXPECT_TRUE(r.add(QStringLiteral("testprozor"), [] { return static_cast<framework::xfrmsetdatastd*>(nullptr); }));
    EXPECT_FALSE(r.isWindow(QStringLiteral("testprozor")));
    EXPECT_TRUE(r.remove(QStringLiteral("testprozor")));
    EXPECT_TRUE(r.remove(QStringLiteral("lostprozor")));
    EXPECT_FALSE(r.contains(QStringLiteral("lostprozor")));
    framework::FrameworkContext::instance().setSink(nullptr);
}

} // namespace
