/*
 * Takes one code list through adding, changing and deleting a row in a single program run,
 * comparing window titles, grid rows and stored table values along the way. The row count taken at
 * the start is the base: with 5 rows it expects 6 after the save and 5 again after the delete. The
 * row is looked up by its key value again before the delete, since a save may have moved it in the
 * grid.
 */
#include "tests/support/ClerkCodeList.h"

#include "framework/forms/xfrmstd.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

// The row of the grid whose column shows the text; -1 for none.
int rowOf(const ClerkSession& clerk, const QString& caption, const QString& text)
{
    // The first match wins. A caption the grid lacks makes cell() record a test failure for the
    // rows tried, and the answer is then -1.
    for (int r = 0; r < clerk.rows(); ++r)
        if (clerk.cell(r, caption) == text)
            return r;
    return -1;
}

} // namespace

void ClerkCodeList::addChangeDelete(ClerkSession& clerk) const
{
    SCOPED_TRACE(caption.toStdString());
    const QByteArray key = keyField.toLatin1();
    const QByteArray changedField = editedField.toLatin1();
    // An ASSERT in here leaves just this lambda, so run() still gets to close the program
    // afterwards.
    clerk.run([&] {
        framework::xfrmstd* browse = clerk.open(caption);
        ASSERT_NE(browse, nullptr);
        EXPECT_EQ(clerk.title(), caption + QStringLiteral(" - pregled"));
        const int before = clerk.rows();

        clerk.key(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(clerk.title(), QStringLiteral("* ") + caption + QStringLiteral(" - unos/izmjena"));
        for (const Entry& e : entries) {
            SCOPED_TRACE(e.label.toStdString());
            clerk.clickBox(e.label, e.n);
            clerk.key(Qt::Key_A, Qt::ControlModifier);
            clerk.type(e.typed);
            EXPECT_EQ(clerk.boxText(e.label, e.n).trimmed(), e.typed);
        }
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(clerk.marked(browse));
        EXPECT_EQ(clerk.form(), browse);
        EXPECT_EQ(clerk.rows(), before + 1);
        const int row = rowOf(clerk, keyCaption, keyValue);
        ASSERT_GE(row, 0) << "the new row in the grid";
        EXPECT_EQ(clerk.grid()->currentIndex().row(), row);
        EXPECT_TRUE(clerk.stored(table, key.constData()).contains(keyValue));

        // changed in its data form
        clerk.clickRow(row);
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        clerk.clickBox(edited);
        clerk.type(u" 2");
        EXPECT_TRUE(clerk.marked());
        // Read back from the box before the save, not put together from the old text, because the
        // box may hold trailing blanks in front of the typed " 2".
        const QString changed = clerk.boxText(edited);
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(clerk.stored(table, changedField.constData()).contains(changed)) << changed.toStdString();

        // deleted after the question
        const int rowNow = rowOf(clerk, keyCaption, keyValue);
        ASSERT_GE(rowNow, 0);
        clerk.clickRow(rowNow);
        const ClerkSession::Box asked = clerk.answer([&] { clerk.key(Qt::Key_B, Qt::ControlModifier); }, Qt::Key_D);
        EXPECT_EQ(asked.text, u"Želite obrisati podatak ?");
        EXPECT_EQ(clerk.rows(), before);
        EXPECT_FALSE(clerk.stored(table, changedField.constData()).contains(changed));
        EXPECT_FALSE(clerk.stored(table, key.constData()).contains(keyValue));

        // Esc on the browse form ends the list
        if (clerk.rows() > 0)
            clerk.clickRow(0);
        else
            clerk.click(clerk.grid()->viewport());
        // The click before this puts the focus into the browse form; an empty grid has no row to
        // click, so its blank area is clicked instead.
        clerk.key(Qt::Key_Escape);
        ClerkSession::settle(50);
        for (QMdiSubWindow* sw : clerk.mdi()->subWindowList())
            EXPECT_FALSE(sw->isVisible()) << sw->windowTitle().toStdString();
    });
}

} // namespace testsupport
