// The standard control classes that carry behaviour: the page frame's release and
// refresh, the combo and list boxes' item arrays, and forms inside the MDI area.

#include "tests/framework/FormSetFixture.h"
#include "framework/controls/xcbostd.h"
#include "framework/controls/xcmdstd.h"
#include "framework/controls/xcntstd.h"
#include "framework/controls/xlblstd.h"
#include "framework/controls/xlststd.h"
#include "framework/controls/xpgfstd.h"

#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace platform;
using namespace framework;
using namespace formsettest;

namespace {

// A page control that counts how often it was refreshed.
class CountingBox : public FakeBox, public Refreshable {
public:
    using FakeBox::FakeBox;
    // Counts the calls that come through the Refreshable interface, which is how the page frame
    // finds what to refresh.
    void refreshme() override { ++refreshed; }
    int refreshed = 0;
};

// A frame works through its pages in order and signals each index. Release goes deeper than the
// page's direct children and also closes the linked object.
TEST(ControlClassesTest, PageFrameReleasesAndRefreshesPageByPage)
{
    xpgfstd empty;
    QList<int> pages;
    // Both frames report into the same list. It is still empty when the second one is refreshed,
    // so the later comparison sees that frame's pages alone.
    QObject::connect(&empty, &xpgfstd::pagerefreshed, [&](int i) { pages << i; });
    empty.refreshme();
    empty.releaselinkedobject();
    EXPECT_TRUE(pages.isEmpty()) << "no pages: only the frame";

    xpgfstd frame;
    QObject::connect(&frame, &xpgfstd::pagerefreshed, [&](int i) { pages << i; });
    // The pages are created without a parent; addTab hands them to the frame, which deletes them
    // together with their boxes.
    auto* p1 = new QWidget;
    auto* p2 = new QWidget;
    frame.addTab(p1, QStringLiteral("Zaglavlje"));
    frame.addTab(p2, QStringLiteral("Stavke"));
    auto* box1 = new CountingBox(p1);
    auto* box2 = new CountingBox(p2);
    new QWidget(p2);   // a control that holds nothing
    auto* box3 = new CountingBox(new QGroupBox(p2)); // inside a plain container
    // The guarded pointer turns null when the object is destroyed, which is how the test sees the
    // deletion.
    QPointer<QObject> linked = new QObject;
    frame.oLinkedObject = linked.data();

    frame.refreshme();
    EXPECT_EQ(pages, (QList<int>{0, 1}));
    EXPECT_EQ(box1->refreshed, 1);
    EXPECT_EQ(box2->refreshed, 1);
    frame.releaselinkedobject();
    EXPECT_EQ(box1->released, 1);
    EXPECT_EQ(box2->released, 1);
    EXPECT_EQ(box3->released, 1);
    // No event loop runs here, so a deletion posted with deleteLater would stay pending unless it
    // is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(linked.isNull()) << "what the frame holds is closed";
}

TEST(ControlClassesTest, DefaultsOfTheStandardClasses)
{
    xcbostd combo;
    EXPECT_TRUE(combo.aItems.isEmpty());
    xlststd list;
    EXPECT_TRUE(list.aItems.isEmpty());
    xlblstd label;
    // A new label shows its class name until a text is given.
    EXPECT_EQ(label.text(), "xlblstd");
    xcntstd box;
    EXPECT_EQ(box.getactivecontrol(), nullptr) << "no control has the focus";
    box.resizemode_assign(Value(QStringLiteral("S")));
    EXPECT_EQ(box.resizemode(), Value(QStringLiteral("S")));

    xcmdstd button;
    int clicks = 0;
    // The return after the throw is never reached; it gives the lambda its bool result.
    button.setonclick([&] {
        ++clicks;
        throw std::runtime_error("kvar");   // swallowed
        return true;
    });
    button.click();
    // The second click shows that an exception does not detach the handler.
    button.click();
    EXPECT_EQ(clicks, 2);
}

using FormsInMdiTest = FormSetTest;

TEST_F(FormsInMdiTest, FormsShownInTheMdiAreaAreSubwindows)
{
    QMdiArea area;
    area.show();
    // The area has to be known before the form set opens, since a form becomes a subwindow when it
    // is shown.
    FrameworkContext::instance().setMdiArea(&area);
    QPointer<TestFormSet> fs = open();
    ASSERT_NE(fs->frmBrowse()->subwindow(), nullptr);
    EXPECT_EQ(fs->frmData()->subwindow(), nullptr) << "a hidden form is no subwindow yet";
    EXPECT_EQ(FrameworkContext::instance().activeForm(), fs->frmBrowse());

    // An edited form refuses to close, so the subwindow's close returns false. With the mark taken
    // off, the same call succeeds.
    fs->frmBrowse()->setlupdated(true);
    EXPECT_FALSE(fs->frmBrowse()->subwindow()->close()) << "the close guard holds the subwindow";
    EXPECT_TRUE(fs->frmBrowse()->subwindow()->isVisible());
    fs->frmBrowse()->setlupdated(false);
    fs->frmBrowse()->subwindow()->close();
    // Closing the browse form ends the whole form set. Pending deletions are processed first,
    // otherwise the guarded pointer could still be set.
    flush();
    EXPECT_TRUE(fs.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());
    // The area is a local object, so the shared context must let go of it before it is destroyed.
    FrameworkContext::instance().setMdiArea(nullptr);
}

TEST_F(FormsInMdiTest, ASubwindowTakesTheFormsSizeWithinTheArea)
{
    QMdiArea area;
    area.resize(700, 500);
    area.show();
    FrameworkContext::instance().setMdiArea(&area);
    // A shown width of 0 stands for a form wider than the area, where the checks are bounds
    // instead of an exact size.
    struct Case {
        QSize form, shown;
    };
    for (const Case& c : {Case{{420, 260}, {420, 260}}, Case{{2000, 300}, {0, 300}}}) {
        xfrmstd form;
        form.resize(c.form);
        form.setvisible(true);
        ASSERT_NE(form.subwindow(), nullptr);
        if (c.shown.width() > 0) {
            EXPECT_EQ(form.size(), c.shown);
        } else {
            // A form 2000 wide cannot fit an area 700 wide: the subwindow is held to the viewport
            // while the form inside stays 2000.
            EXPECT_LE(form.subwindow()->width(), area.viewport()->width()) << "bounded by the area";
            EXPECT_EQ(form.width(), c.form.width()) << "the form keeps its size and scrolls";
            EXPECT_GE(form.height(), c.shown.height());
        }
        QMdiSubWindow* sw = form.subwindow();
        // A subwindow owns its widget and would delete it. The form lives on the stack, so it is
        // taken out before the subwindow is deleted.
        sw->setWidget(nullptr);
        delete sw;
    }
    FrameworkContext::instance().setMdiArea(nullptr);
}

} // namespace
