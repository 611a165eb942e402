// The expanding edit box: what leaving it cleans, expanding over a grid cell, a
// layout or a container and shrinking back, and its menu.

#include "framework/controls/xedtexpand.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using framework::xedtexpand;

namespace {

// Sends the event directly, so the box's handler runs without an active window. The reason
// matters, because the box treats a popup differently from a real leave.
void focus(QWidget* w, QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason)
{
    QFocusEvent e(type, reason);
    QCoreApplication::sendEvent(w, &e);
}

// Checks the cleaning rule on plain strings first, then when the box applies it.
TEST(ExpandingEditBox, CleanupCutsWhatFollowsTheLastCharacter)
{
    struct Case {
        const char* text;
        const char* cleaned;
    };
    // Spaces go from both ends, but tabs and line ends go only from the back: "  a b  " becomes "a
    // b", while the leading tab of "\tx\t" stays. Line breaks between lines of text are kept, and
    // a text of nothing but blanks becomes empty.
    const Case cases[] = {
        {"text\r\n\t", "text"}, {"\n\n\r\n", ""},     {"  a b  ", "a b"},   {"\tx\t", "\tx"},
        {"red 1\nred 2\n", "red 1\nred 2"}, {"čć\n ", "čć"}, {"", ""}, {"   ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xedtexpand::cleanup(QString::fromUtf8(c.text)), QString::fromUtf8(c.cleaned)) << c.text;

    // leaving the box cleans it; a menu taking the focus is no leaving
    xedtexpand box;
    box.setPlainText(QStringLiteral("napomena\n\n"));
    focus(&box, QEvent::FocusOut, Qt::PopupFocusReason);
    EXPECT_EQ(box.toPlainText(), "napomena\n\n");
    focus(&box, QEvent::FocusOut);
    EXPECT_EQ(box.toPlainText(), "napomena");
    // With the flag off the trailing tab survives leaving the box.
    box.lCleanUpOnExit = false;
    box.setPlainText(QStringLiteral("x\t"));
    focus(&box, QEvent::FocusOut);
    EXPECT_EQ(box.toPlainText(), "x\t");
    // entering it: at the end of the text when asked
    box.lPositionAtEnd = true;
    box.setPlainText(QStringLiteral("dva reda\nteksta"));
    focus(&box, QEvent::FocusIn);
    // Eight characters of the first line, one line break and six of the second put the end at 15.
    EXPECT_EQ(box.textCursor().position(), 15);
}

// In a grid the box grows by resizing the grid around its cell: the other columns shrink to
// nothing and the current row and column take the whole viewport.
TEST(ExpandingEditBox, ExpandsOverAGridCellAndShrinksBack)
{
    QTableView grid;
    QStandardItemModel model(8, 3);
    grid.setModel(&model);
    grid.resize(320, 200);
    grid.verticalHeader()->setDefaultSectionSize(20);
    for (int i = 0; i < 3; ++i)
        grid.setColumnWidth(i, 90);
    grid.show();
    grid.setCurrentIndex(model.index(3, 1));
    // The box sits in the grid's viewport, as a cell editor does, and Init finds the grid from
    // there.
    auto* box = new xedtexpand(grid.viewport());
    box->setGeometry(grid.visualRect(model.index(3, 1)));
    // Init notes the column widths and the row height while they are still untouched; shrinking
    // later restores from these.
    box->Init();
    EXPECT_EQ(box->grid(), &grid);
    EXPECT_EQ(box->nOrigColWidths, (QList<int>{90, 90, 90}));
    EXPECT_EQ(box->nOrigRowHeight, 20);

    // The menu choices are numbers: 1 expands, 2 shrinks back, 3 changes the font and 0 means
    // nothing was chosen.
    box->showmenu(1);
    EXPECT_TRUE(box->lMaximized);
    EXPECT_EQ(grid.columnWidth(0), 0);
    EXPECT_EQ(grid.columnWidth(2), 0);
    EXPECT_EQ(grid.columnWidth(1), grid.viewport()->width());
    EXPECT_EQ(grid.rowHeight(3), grid.viewport()->height());
    // The row is scrolled to the top as well as enlarged; otherwise the cell would not start at
    // the viewport's corner.
    EXPECT_EQ(grid.rowAt(0), 3) << "the current row is the first one shown";
    EXPECT_EQ(box->geometry(), grid.visualRect(model.index(3, 1)));
    EXPECT_EQ(box->geometry().topLeft(), QPoint(0, 0)) << "the cell over the whole grid";

    box->showmenu(2);
    EXPECT_FALSE(box->lMaximized);
    EXPECT_EQ(grid.columnWidth(0), 90);
    EXPECT_EQ(grid.columnWidth(2), 90);
    EXPECT_EQ(grid.rowHeight(3), 20);
    EXPECT_EQ(box->geometry(), grid.visualRect(model.index(3, 1)));
}

// Outside a grid the box covers its parent. What it must remember differs: index and stretch in a
// layout, or its geometry when it was placed freely.
TEST(ExpandingEditBox, ExpandsOverItsContainerOutOfALayoutOrFromItsPlace)
{
    QWidget form;
    form.resize(300, 200);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(new QLabel(QStringLiteral("Napomena:")));
    auto* box = new xedtexpand;
    // The box is the second of three items and has stretch 2, the two values checked once it has
    // shrunk back.
    layout->addWidget(box, 2);
    layout->addWidget(new QPushButton(QStringLiteral("Spremi")));
    form.show();
    box->Init();
    EXPECT_EQ(box->grid(), nullptr);

    box->enlarge();
    // A layout would keep setting the box's geometry, so the box leaves it for as long as it is
    // expanded.
    EXPECT_EQ(layout->indexOf(box), -1) << "out of the layout";
    EXPECT_EQ(box->geometry(), QRect(0, 0, 300, 200));
    EXPECT_EQ(form.children().last(), box) << "in front of the other controls";
    form.resize(400, 260);
    EXPECT_EQ(box->geometry(), QRect(0, 0, 400, 260)) << "following its container";
    // leaving the box shrinks it back into its place
    focus(box, QEvent::FocusOut);
    EXPECT_FALSE(box->lMaximized);
    EXPECT_EQ(layout->indexOf(box), 1);
    EXPECT_EQ(layout->stretch(1), 2);

    // This container has no layout, so the box's own rectangle is what has to come back.
    QWidget panel;
    panel.resize(250, 150);
    auto* free = new xedtexpand(&panel);
    free->setGeometry(10, 20, 100, 40);
    free->Init();
    free->showmenu(1);
    EXPECT_EQ(free->geometry(), QRect(0, 0, 250, 150));
    // A second expand must not store the expanded rectangle as the original one. The last check
    // shows it did not, as the box returns to 10, 20, 100 by 40.
    free->showmenu(1);
    EXPECT_EQ(free->geometry(), QRect(0, 0, 250, 150)) << "already expanded";
    free->showmenu(0);
    EXPECT_TRUE(free->lMaximized) << "no choice: nothing";
    free->showmenu(2);
    EXPECT_EQ(free->geometry(), QRect(10, 20, 100, 40));
}

TEST(ExpandingEditBox, ChangeFontTakesNameSizeBoldAndItalic)
{
    xedtexpand box;
    QFont shown;
    // The dialog is a replaceable function, so the test answers in its place and records the font
    // it was opened with.
    box.fontdialog = [&shown](const QFont& current, QWidget*) -> std::optional<QFont> {
        shown = current;
        QFont f(QStringLiteral("Courier"), 14);
        f.setBold(true);
        f.setItalic(true);
        // Underline is set on purpose, to show that the box does not take over the whole chosen
        // font.
        f.setUnderline(true);
        return f;
    };
    const QFont before = box.font();
    box.showmenu(3);
    EXPECT_EQ(shown, before) << "the dialog opens with the box's font";
    // The expected family goes through QFont too, so both sides are in the form that class
    // reports.
    EXPECT_EQ(box.font().family(), QFont(QStringLiteral("Courier")).family());
    EXPECT_EQ(box.font().pointSize(), 14);
    EXPECT_TRUE(box.font().bold());
    EXPECT_TRUE(box.font().italic());
    EXPECT_FALSE(box.font().underline()) << "only name, size and style";
    // An empty optional is how the dialog says it was cancelled.
    box.fontdialog = [](const QFont&, QWidget*) { return std::optional<QFont>(); };
    const QFont chosen = box.font();
    box.showmenu(3);
    EXPECT_EQ(box.font(), chosen) << "cancelled";
}

} // namespace
