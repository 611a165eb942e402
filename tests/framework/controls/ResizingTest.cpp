// The resize settings of the standard classes, the form's resize timer and hook,
// and the proportional resizer.

#include "tests/framework/FormSetFixture.h"
#include "framework/controls/cusresizer.h"
#include "framework/controls/xcmdstd.h"
#include "framework/controls/xcmdstddisablesave.h"
#include "framework/controls/xpgf.h"
#include "framework/forms/xtimerstdresizeform.h"
#include "framework/grid/xgrdstd.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

using namespace framework;
using namespace formsettest;
using platform::Value;

namespace {

class ResizingTest : public FormSetTest {};

// A form that notes when its resize hook runs, against its saved geometry.
class NotingForm : public xfrmstd {
public:
    // The width is read at the moment of the call, so the list tells both when the hook ran and
    // which geometry was in force then.
    void resizeme() override { widthAtResize << formwidth(); }
    // -1 cannot be a width, so it marks the stage hook's place in the order of calls.
    void initsect1() override { widthAtResize << -1; }
    QList<int> widthAtResize;
};

TEST_F(ResizingTest, ClassDefaultsTheTimerAndTheHook)
{
    struct Case {
        const char* name;
        // Pointing at the common ResizeModeSetting part lets one loop read the settings of four
        // different classes.
        const ResizeModeSetting* object;
        QString mode, fixed;
        bool child;
    };
    xcmdstd button;
    xcmdstddisablesave save;
    xgrdstd grid;
    xfrmstd form;
    const Case cases[] = {
        {"button", &button, "S", "RBHW", false},
        {"save button", &save, "", "", false},
        {"grid", &grid, "S", "LRTB", false},
        {"form", &form, "", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.object->resizemode(), Value(c.mode)) << c.name;
        EXPECT_EQ(c.object->resizefixedpoints, c.fixed) << c.name;
        EXPECT_EQ(c.object->resizechild, c.child) << c.name;
        EXPECT_EQ(c.object->minwidth + c.object->maxwidth + c.object->minleft + c.object->maxheight, 0) << c.name;
    }
    // the data form of a form set does not resize its controls
    TestFormSet* fs = open();
    EXPECT_TRUE(fs->frmBrowse()->resizechild);
    EXPECT_FALSE(fs->frmData()->resizechild);
    // by name, as parameters and templates set them
    EXPECT_EQ(fs->frmData()->getproperty(QStringLiteral("ResizeChild")), Value(false));
    // Names are matched without regard to case: "ResizeChild", "MINWIDTH" and "resizefixedpoints"
    // each reach their member.
    fs->frmData()->setproperty(QStringLiteral("MINWIDTH"), Value(50));
    EXPECT_EQ(fs->frmData()->minwidth, 50);
    grid.setproperty(QStringLiteral("resizefixedpoints"), Value(QStringLiteral("LT")));
    EXPECT_EQ(grid.resizefixedpoints, "LT");

    // the resize timer: 20 ms, never started, connected to nothing
    EXPECT_EQ(form.resizeTimer->interval(), 20);
    EXPECT_FALSE(form.resizeTimer->isActive());
    // A timer made by itself has 500, so the 20 above is the form's own setting and not the class
    // default.
    EXPECT_EQ(xtimerstdresizeform().interval(), 500);

    // resizeme runs once, after the saved geometry and before the stage hooks
    profile.saved.insert(QStringLiteral("frmnoting"), QStringLiteral("WIDTH=321"));
    NotingForm noting;
    noting.setObjectName(QStringLiteral("frmnoting"));
    // 300 differs from the saved 321, so the checks below can tell the created width from the
    // restored one.
    noting.resize(300, 200);
    noting.Init();
    // Exactly two entries: resizeme ran once with the saved width already applied, and initsect1
    // came after it.
    EXPECT_EQ(noting.widthAtResize, (QList<int>{321, -1}));
    EXPECT_EQ(noting.initialwidth, 300) << "the geometry at creation, before the saved one";
}

TEST_F(ResizingTest, TheResizerScalesWhatItRecorded)
{
    QWidget form;
    // 400 by 300 is the size that every factor below is measured against. The controls, fonts and
    // column widths are set up before the resizer is constructed, since it scales from what it
    // finds then.
    form.resize(400, 300);
    auto* box = new QLineEdit(&form);
    box->setGeometry(40, 30, 100, 20);
    QFont tiny = box->font();
    // The smallest point size shows the lower bound: half of 1 must not become 0.
    tiny.setPointSize(1);
    box->setFont(tiny);
    auto* one = new QComboBox(&form);
    one->setGeometry(200, 30, 120, 20);
    auto* two = new QComboBox(&form);
    two->setGeometry(200, 60, 120, 20);
    two->setProperty("ColumnCount", 2);
    // 41 is odd on purpose: its half, 20.5, shows how column widths are rounded.
    two->setProperty("ColumnWidths", QStringLiteral("80,41"));
    auto* grid = new QTableView(&form);
    grid->setGeometry(10, 100, 300, 150);
    auto* model = new QStandardItemModel(3, 2, grid);
    grid->setModel(model);
    grid->setColumnWidth(0, 100);
    grid->setColumnWidth(1, 60);
    grid->verticalHeader()->setDefaultSectionSize(20);
    auto* panel = new QWidget(&form);
    panel->setGeometry(320, 100, 60, 150);
    auto* inLayout = new QLineEdit(panel);
    (new QVBoxLayout(panel))->addWidget(inLayout);
    auto* pages = new xpgf(&form);
    pages->setGeometry(0, 260, 400, 40);
    auto* page = new QWidget;
    pages->addTab(page, QStringLiteral("Prva"));
    auto* onPage = new QLineEdit(page);
    // The control is a child of the page and not of the form, so the resizer has to go down into
    // the tab pages to find it.
    onPage->setGeometry(10, 4, 50, 10);

    // Construction records the form's size in dynamic properties and sets the minimum size to half
    // of it, 200 by 150.
    cusresizer resizer(&form);
    EXPECT_EQ(form.property("nOriginalWidth").toInt(), 400);
    EXPECT_EQ(form.minimumSize(), QSize(200, 150));
    form.resize(100, 100);
    EXPECT_EQ(form.size(), QSize(200, 150)) << "never under half its size at creation";
    EXPECT_FALSE(inLayout->property("nOriginalWidth").isValid()) << "the layout places it";
    // Kept to show later that scaling leaves this control alone.
    const QRect laidOut = inLayout->geometry();

    // The factor is 200/400 = 0.5 in both directions, so the box at 40,30 sized 100 by 20 goes to
    // 20,15 sized 50 by 10.
    form.resize(200, 150);
    resizer.adjustcontrols();
    EXPECT_EQ(box->geometry(), QRect(20, 15, 50, 10));
    EXPECT_EQ(box->font().pointSize(), 1) << "a font of 1 stays 1";
    // This combo has no ColumnCount or ColumnWidths set, so its width of 120 is halved and stored
    // as the single column's width.
    EXPECT_EQ(one->property("ColumnWidths").toString(), "60") << "one column: the box's new width";
    EXPECT_EQ(two->property("ColumnWidths").toString(), "40,21");
    EXPECT_EQ(onPage->geometry(), QRect(5, 2, 25, 5)) << "a page's controls";
    EXPECT_EQ(inLayout->geometry(), laidOut);

    // The factor is taken from the recorded size, 800/400 = 2, and not from the last one, which
    // would give 4. The font proves it: 1 becomes 2, though it had stayed at 1 when the form was
    // halved.
    form.resize(800, 600);
    resizer.adjustcontrols();
    EXPECT_EQ(box->geometry(), QRect(80, 60, 200, 40));
    EXPECT_EQ(box->font().pointSize(), 2);
    EXPECT_EQ(grid->geometry(), QRect(20, 200, 600, 300));
    // Columns and row height follow the same factor: 100 to 200, 60 to 120 and 20 to 40.
    EXPECT_EQ(grid->columnWidth(0), 200);
    EXPECT_EQ(grid->columnWidth(1), 120);
    EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 40);

    // the pure rules
    EXPECT_EQ(cusresizer::fontsize(9, 0.5), 4);
    // Font sizes are cut and not rounded: 9 by 0.5 is 4.5 and gives 4. Here 0.5 would be cut to 0,
    // so the lower bound of 1 applies.
    EXPECT_EQ(cusresizer::fontsize(1, 0.5), 1);
    // With two columns the second item is all of "41,12", which still counts as 41; 20.5 goes up
    // to 21, unlike a font size.
    EXPECT_EQ(cusresizer::columnwidths(QStringLiteral("80,41,12"), 2, 0, 0.5), "40,21") << "the last item to the end";
    // Columns with no width in the list count as 0, so the result still has one item for each
    // column.
    EXPECT_EQ(cusresizer::columnwidths(QStringLiteral("80"), 3, 0, 2), "160,0,0");
}

} // namespace
