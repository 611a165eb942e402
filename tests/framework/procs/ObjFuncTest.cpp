// The anchored resize of one control: every row of the horizontal and vertical
// tables, the bounds, and the defaults of buttons and grids on a grown form.

#include "framework/procs/ObjFunc.h"

#include <QHBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using framework::ObjFunc;
using framework::ResizeModeSetting;

namespace {

class Control : public ResizeModeSetting {
public:
    Control(const QString& mode, const QString& fixed, QRect initial)
    {
        setresizedefaults(mode, fixed);
        initialleft = initial.x();
        initialtop = initial.y();
        initialwidth = initial.width();
        initialheight = initial.height();
    }
};

class Widget : public QWidget, public ResizeModeSetting {
public:
    using QWidget::QWidget;
    void defaults(const QString& mode, const QString& fixed) { setresizedefaults(mode, fixed); }
};

// A parent of 400 x 300 at creation.
const QSize ParentInitial(400, 300);

TEST(ObjFunc, EveryRowOfTheAnchoredTables)
{
    // The object was created at 100,50 sized 80 x 40 and stands at 110,60 sized 70 x 30.
    const QRect initial(100, 50, 80, 40);
    const QRect present(110, 60, 70, 30);
    // The parent grew to 600 x 450: x = 1.5, y = 1.5, growth 200 and 150.
    const QSize parent(600, 450);
    const double x = 1.5, y = 1.5;
    struct Case {
        const char* fixed;
        QRect expected;
    };
    const Case cases[] = {
        // the horizontal rows, each with T and B (top 50, height 150 - 25 + 40)
        {"WRTB", QRect(300, 50, 70, 165)},                           // W and R: moved by the growth
        {"WLRTB", QRect(300, 50, 70, 165)},                           // W, R and L
        {"WTB", QRect(150, 50, 70, 165)},                             // W alone: left scaled
        {"WLTB", QRect(110, 50, 70, 165)},                            // W and L: both kept
        {"RTB", QRect(260, 50, 120, 165)},                           // R alone
        {"RLTB", QRect(100, 50, 230, 165)},                          // R and L: stretched
        {"LTB", QRect(100, 50, 170, 165)},                           // L alone
        {"TB", QRect(150, 50, 120, 165)},                              // none of W, R, L
        // the vertical rows, each with L and R (left 100, width 200 - 50 + 80)
        {"HBLR", QRect(100, 200, 230, 30)},
        {"HBTLR", QRect(100, 200, 230, 30)},
        {"HLR", QRect(100, 75, 230, 30)},
        {"HTLR", QRect(100, 60, 230, 30)},
        {"BLR", QRect(100, 180, 230, 60)},
        {"BTLR", QRect(100, 50, 230, 165)},
        {"TLR", QRect(100, 50, 230, 85)},
        {"LR", QRect(100, 75, 230, 60)},
    };
    for (const Case& c : cases) {
        const Control o(QStringLiteral("S"), QString::fromLatin1(c.fixed), initial);
        EXPECT_EQ(ObjFunc::f_resizeobj_toremove(o, present, parent, ParentInitial, x, y), c.expected) << c.fixed;
    }
    // letters in any order and case
    const Control lower(QStringLiteral("S"), QStringLiteral("bthw"), initial);
    EXPECT_EQ(ObjFunc::f_resizeobj_toremove(lower, present, parent, ParentInitial, x, y), QRect(150, 200, 70, 30));
    // any mode but "S" leaves the object alone
    for (const char* mode : {"", "s", "X"}) {
        const Control o(QString::fromLatin1(mode), QStringLiteral("LRTB"), initial);
        EXPECT_EQ(ObjFunc::f_resizeobj_toremove(o, present, parent, ParentInitial, x, y), present) << mode;
    }
}

TEST(ObjFunc, TheDefaultsOfButtonsAndGridsAndTheBounds)
{
    // a button "RBHW" on a form widened by 100 and heightened by 50: moved by as much, same size
    const Control button(QStringLiteral("S"), QStringLiteral("RBHW"), QRect(300, 250, 80, 25));
    EXPECT_EQ(ObjFunc::f_resizeobj_toremove(button, QRect(300, 250, 80, 25), QSize(500, 350), ParentInitial,
                                            500.0 / 400, 350.0 / 300),
              QRect(400, 300, 80, 25));
    // a grid "LRTB" keeps its left and top and grows by the growth less initial left (top) x (factor - 1)
    const Control grid(QStringLiteral("S"), QStringLiteral("LRTB"), QRect(20, 30, 360, 200));
    EXPECT_EQ(ObjFunc::f_resizeobj_toremove(grid, QRect(20, 30, 360, 200), QSize(800, 600), ParentInitial, 2, 2),
              QRect(20, 30, 360 + 400 - 20, 200 + 300 - 30));
    // W and L without R: left and width kept whatever the scale
    const Control kept(QStringLiteral("S"), QStringLiteral("WL"), QRect(40, 10, 90, 20));
    for (double k : {0.5, 1.0, 3.0})
        EXPECT_EQ(ObjFunc::f_resizeobj_toremove(kept, QRect(40, 10, 90, 20), QSize(int(400 * k), 300), ParentInitial,
                                                k, 1),
                  QRect(40, 10, 90, 20));

    // bounds: 0 never limits; a minimum width of 50 keeps a shrinking control 50 wide
    Control shrinking(QStringLiteral("S"), QString(), QRect(100, 100, 80, 40));
    const QRect half = ObjFunc::f_resizeobj_toremove(shrinking, QRect(), QSize(100, 75), ParentInitial, 0.25, 0.25);
    EXPECT_EQ(half, QRect(25, 25, 20, 10));
    shrinking.minwidth = 50;
    shrinking.maxleft = 10;
    shrinking.mintop = 30;
    shrinking.maxheight = 5;
    EXPECT_EQ(ObjFunc::f_resizeobj_toremove(shrinking, QRect(), QSize(100, 75), ParentInitial, 0.25, 0.25),
              QRect(10, 30, 50, 5));
}

TEST(ObjFunc, MovesAControlButNotOneALayoutManages)
{
    Widget form;
    form.resize(400, 300);
    form.initialwidth = 400;
    form.initialheight = 300;
    auto* free = new Widget(&form);
    free->setGeometry(300, 250, 80, 25);
    free->defaults(QStringLiteral("S"), QStringLiteral("RBHW"));
    free->initialleft = 300;
    free->initialtop = 250;
    free->initialwidth = 80;
    free->initialheight = 25;
    auto* box = new Widget(&form);
    box->setGeometry(0, 0, 200, 100);
    box->initialwidth = 200;
    box->initialheight = 100;
    auto* inLayout = new Widget(box);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(inLayout);
    inLayout->defaults(QStringLiteral("S"), QString());
    form.resize(500, 350);
    ObjFunc::f_resizeobj_toremove(free, 500.0 / 400, 350.0 / 300);
    EXPECT_EQ(free->geometry(), QRect(400, 300, 80, 25));

    EXPECT_TRUE(ObjFunc::inlayout(inLayout));
    EXPECT_FALSE(ObjFunc::inlayout(free));
    const QRect before = inLayout->geometry();
    ObjFunc::f_resizeobj_toremove(inLayout, 3, 3);
    EXPECT_EQ(inLayout->geometry(), before) << "the layout places it";
}

} // namespace
