#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"
#include "shell/MainWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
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

} // namespace
