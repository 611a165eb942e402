#pragma once
// What the clerk does on the shipment forms, by keys and the mouse: replace a box's
// text and leave it with Tab, click into a list, click a page's tab; and what the
// database then holds, numbers as the clerk reads them.

#include "framework/forms/xfrmstd.h"
#include "tests/support/ClerkSession.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace shiptest {

// A field of every row of a table as text.
inline QStringList storedText(testsupport::TestDatabase& tdb, const char* table, const char* field)
{
    platform::DataSession s(tdb.db());
    const QString t = QString::fromLatin1(table);
    s.use(t, t);
    platform::Cursor& c = *s.cursor(t);
    QStringList out;
    for (c.goTop(); !c.eof(); c.skip()) {
        const platform::Value v = c.value(QString::fromLatin1(field));
        out << (v.isText() ? v.text().trimmed() : s.settings().toText(v).trimmed());
    }
    return out;
}

// Replaces what a box shows by the text and leaves it with Tab.
inline void enter(testsupport::ClerkSession& clerk, QStringView label, QStringView text, int n = 0)
{
    clerk.clickBox(label, n);
    clerk.key(Qt::Key_A, Qt::ControlModifier);
    clerk.type(text);
    clerk.key(Qt::Key_Tab);
}

// The clerk clicks into the list's grid, which makes the list the active form.
inline void toList(testsupport::ClerkSession& clerk, framework::xfrmstd* list)
{
    auto* grid = list ? list->findChild<QTableView*>(QStringLiteral("browsegrid")) : nullptr;
    ASSERT_NE(grid, nullptr);
    clerk.click(grid->viewport(), QPoint(grid->viewport()->width() - 10, grid->viewport()->height() - 10));
    EXPECT_EQ(clerk.form(), list);
}

// The clerk clicks the tab of the page of the form's page frame (the active form unless given).
inline void showPage(testsupport::ClerkSession& clerk, const QString& caption, framework::xfrmstd* f = nullptr)
{
    if (!f)
        f = clerk.form();
    ASSERT_NE(f, nullptr);
    for (QTabWidget* pages : f->findChildren<QTabWidget*>())
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == caption) {
                clerk.click(pages->tabBar(), pages->tabBar()->tabRect(i).center());
                testsupport::ClerkSession::settle();
                EXPECT_EQ(pages->currentIndex(), i);
                return;
            }
    ADD_FAILURE() << "no page " << caption.toStdString();
}

} // namespace shiptest
