// The list grid's geometry and read-only cell, and the quick-fill combo box.

#include "tests/framework/FormSetFixture.h"

#include "framework/controls/xcboqfill.h"
#include "framework/controls/xgrdlist.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStringListModel>
#include <QStyle>
#include <QTest>

using framework::xcboqfill;
using framework::xgrdlist;

namespace formsettest {
namespace {

// The list takes its width from the size it was given and its height from nRows; the height of 50
// set here is replaced by Init.
TEST(ListGrid, OneColumnOfTheGridsWidthAndNRowsHigh)
{
    QStringListModel model(QStringList{"Zagreb", "Split", "Rijeka", "Osijek", "Zadar"});
    xgrdlist list;
    list.setModel(&model);
    list.resize(200, 50);
    // Four rows for five items, so the list does not grow to fit its contents.
    list.nRows = 4;
    list.Init();
    const int bar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    // Room for the vertical scroll bar is taken off the column, so the bar does not cover the
    // text.
    EXPECT_EQ(list.columnWidth(0), 200 - bar);
    EXPECT_EQ(list.height(), list.verticalHeader()->defaultSectionSize() * 4);
    EXPECT_FALSE(list.horizontalHeader()->isVisible());
    EXPECT_FALSE(list.showGrid());
    EXPECT_EQ(list.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(list.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(list.horizontalHeader()->sectionsMovable());

    list.show();
    // The click lands in the third row and brings up the read-only cell over it, so text can be
    // selected and copied but the model stays unchanged.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(model.index(2, 0)).center());
    EXPECT_TRUE(list.cell()->isVisible());
    EXPECT_TRUE(list.cell()->isReadOnly());
    EXPECT_EQ(list.cell()->selectedText(), "Rijeka") << "the whole text selected";
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), "Rijeka");
}

class QuickFillTest : public FormSetTest {};

TEST_F(QuickFillTest, CompletesFromTheItemsAndPutsExactComparisonBack)
{
    TestFormSet* fs = open();
    auto* box = new xcboqfill(fs->frmData());
    box->addItems({QStringLiteral("Zagreb"), QStringLiteral("Zadar"), QStringLiteral("Split")});
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason), out(QEvent::FocusOut, Qt::TabFocusReason);
    // The setting is on before the box is entered, so the box has "ON" to remember.
    fs->datasession()->settings().exact = true;
    QCoreApplication::sendEvent(box, &in);
    EXPECT_EQ(box->cOldExact, "ON");
    // Adding items makes the first one current, so the edit is emptied before typing.
    box->lineEdit()->clear();
    // Matching ignores case, and the typed letters stay as they are: "zag" is completed to
    // "zagreb" with "reb" selected, so the next key replaces the suggestion.
    QTest::keyClicks(box, QStringLiteral("zag"));
    EXPECT_EQ(box->currentText(), "zagreb");
    EXPECT_EQ(box->lineEdit()->selectedText(), "reb");
    // Backspace removes the selected "reb" and is not completed again; otherwise the suggestion
    // could never be deleted.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->currentText(), "zag") << "Backspace takes the completion away";
    box->lineEdit()->clear();
    // Both Zagreb and Zadar begin with "za"; the third letter decides.
    QTest::keyClicks(box, QStringLiteral("zad"));
    EXPECT_EQ(box->currentText(), "zadar");
    box->lineEdit()->clear();
    QTest::keyClicks(box, QStringLiteral("x"));
    EXPECT_EQ(box->currentText(), "x") << "no item: as typed";
    // Switched off by hand, so that finding it on after the box is left proves the box restored
    // it.
    fs->datasession()->settings().exact = false;
    QCoreApplication::sendEvent(box, &out);
    EXPECT_TRUE(fs->datasession()->settings().exact) << "on again, as it was";
}

} // namespace
} // namespace formsettest
