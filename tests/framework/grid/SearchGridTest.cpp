// The incremental search of a grid column: its key and time-out rule with the
// clock given, the search through a tag or row by row, the keys a read-only grid
// hands to it, and the form set's rows with pending edits.

#include "tests/framework/FormSetFixture.h"

#include "framework/binding/xtxtbase.h"
#include "framework/grid/xclmnstd.h"
#include "framework/grid/xgrdstd.h"
#include "framework/grid/xtxtgrid.h"
#include "framework/grid/xtxtsearchgrid.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTest>

using framework::xclmnstd;
using framework::xgrdstd;
using framework::xtxtsearchgrid;
using platform::Value;

namespace formsettest {
namespace {

class SearchGridTest : public FormSetTest {
protected:
    SearchGridTest()
    {
        seed({{QStringLiteral("A100"), {QStringLiteral("a1")}},
              {QStringLiteral("AB20"), {QStringLiteral("ab1")}},
              {QStringLiteral("B200"), {QStringLiteral("b1")}},
              {QStringLiteral("ČE10"), {QStringLiteral("č1")}}});
        fs = open();
        grid = new xgrdstd(fs->frmBrowse());
        grid->recordsource = QStringLiteral("HDR");
        grid->Init();
        for (xclmnstd* c : grid->columns())
            c->cellclass = QStringLiteral("xtxtsearchgrid");
        fs->setdatasourceprop(QStringLiteral("HDR"), QStringLiteral("nDataManMode"), Value(0));
    }
    int section(const char* field) const
    {
        for (xclmnstd* c : grid->columns())
            if (c->controlsource.endsWith(QString::fromLatin1(field), Qt::CaseInsensitive))
                return c->section();
        return -1;
    }
    QString broj() { return fs->hdr().eof() ? QStringLiteral("<EOF>") : text(fs->hdr(), u"broj"); }
    static QKeyEvent press(Qt::Key k, const QString& text = QString(), Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        return QKeyEvent(QEvent::KeyPress, k, m, text);
    }

    TestFormSet* fs = nullptr;
    xgrdstd* grid = nullptr;
};

TEST_F(SearchGridTest, KeysBuildTheSearchUntilTheTimeOut)
{
    xtxtsearchgrid* s = grid->searchcell(section("broj"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->cTag, "broj") << "the table has a tag named like the field";
    EXPECT_EQ(grid->searchcell(section("broj")), s) << "one box per column";
    const QDateTime start(QDate(2024, 5, 6), QTime(10, 0, 0));
    QDateTime now = start;
    s->clock = [&now] { return now; };
    s->startsearch();

    struct Step {
        double at;          // seconds after the start
        Qt::Key key;
        const char* text;
        bool taken;
        const char* search;
        const char* row;
    };
    const Step steps[] = {
        {0.2, Qt::Key_A, "a", true, "a", "A100"},
        {0.9, Qt::Key_B, "b", true, "ab", "AB20"},     // in the same second: "AB"
        {1.6, Qt::Key_X, "x", true, "abx", "AB20"},    // not found: the row stays
        {1.9, Qt::Key_Backspace, "\b", true, "ab", "AB20"},
        {3.0, Qt::Key_B, "b", true, "b", "B200"},      // two seconds later: a new search
        {3.1, Qt::Key_Backspace, "\b", true, "", "B200"},   // the last character: nothing searched
        {3.2, Qt::Key(0x10d), "č", true, "č", "ČE10"},      // a Croatian letter is printable
        {3.3, Qt::Key_Delete, "\x7f", true, "", "ČE10"},    // Delete: emptied, no move
        {3.4, Qt::Key_A, "a", true, "a", "A100"},
        {3.5, Qt::Key_Shift, "", false, "a", "A100"},       // a modifier alone is no key
        {3.6, Qt::Key_Down, "", false, "", "A100"},         // any other key starts again
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.at);
        now = start.addMSecs(qint64(st.at * 1000));
        const QKeyEvent e = press(st.key, QString::fromUtf8(st.text));
        EXPECT_EQ(s->handlekey(e), st.taken);
        EXPECT_EQ(s->cSearchString, QString::fromUtf8(st.search));
        EXPECT_EQ(broj(), QString::fromUtf8(st.row));
        EXPECT_EQ(grid->currentrow(), grid->gridmodel()->rowOf(fs->hdr().recno())) << "the grid shows the row";
    }
    EXPECT_EQ(text(fs->stavka(), u"opis"), "a1") << "the items follow the header";
}

TEST_F(SearchGridTest, WithoutATagRowByRowAndTheGridHandsItsKeys)
{
    xtxtsearchgrid* s = grid->searchcell(section("naziv"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->cTag, "") << "no tag named naziv";
    grid->setcurrentrow(0, section("naziv"));
    // the clerk types into the grid itself
    QTest::keyClicks(grid, QStringLiteral("naziv b"));
    EXPECT_EQ(s->cSearchString, "naziv b");
    EXPECT_EQ(broj(), "B200");
    EXPECT_EQ(text(fs->stavka(), u"opis"), "b1");
    EXPECT_EQ(grid->nRecNo, fs->hdr().recno());
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClick(grid, Qt::Key_A);
    EXPECT_EQ(broj(), "A100");
    // an editable column takes its keys itself: the grid hands them on only when read-only
    grid->columns()[0]->readonly = false;
    QTest::keyClick(grid, Qt::Key_B);
    EXPECT_EQ(s->cSearchString, "naziv a");
    grid->columns()[0]->readonly = true;

    // the cell box notes the grid's current row as it takes the focus
    grid->nRecNo = 0;
    auto* cell = new framework::xtxtgrid(grid->viewport());
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    cell->setText(QStringLiteral("ab"));
    QCoreApplication::sendEvent(cell, &in);
    EXPECT_EQ(grid->nRecNo, fs->hdr().recno());
    EXPECT_EQ(cell->selectedText(), "ab");
}

TEST_F(SearchGridTest, ARowWithPendingEditsStaysCurrent)
{
    auto* box = new framework::xtxtbase(fs->frmData());
    box->controlsource = QStringLiteral("HDR.naziv");
    box->Init(QString());
    box->typetext(QStringLiteral("promijenjen"));
    grid->setcurrentrow(0, section("broj"));
    QTest::keyClicks(grid, QStringLiteral("b"));
    EXPECT_EQ(broj(), "A100");
    EXPECT_EQ(text(fs->hdr(), u"naziv"), "promijenjen");
    EXPECT_EQ(stored("hdr", "naziv", "broj").first(), "Naziv A100");
}

} // namespace
} // namespace formsettest
