// The special entry boxes on a data form: the time box's completion and refusal,
// the numeric box's mask while focused, and the incremental search box of a table.

#include "tests/framework/FormSetFixture.h"

#include "framework/binding/xtxtnum.h"
#include "framework/binding/xtxtsearch.h"
#include "framework/binding/xtxttime.h"

#include <QFocusEvent>
#include <QTest>

using framework::xtxtbase;
using framework::xtxtnum;
using framework::xtxtsearch;
using framework::xtxttime;
using platform::Decimal;
using platform::Value;

namespace formsettest {
namespace {

// Exercises three entry boxes against a form with header rows, their items and a separate time
// table. The fixture seeds the rows, opens the form and puts both cursors on a usable row; tests
// then place a box, type into it and compare its text with the cursor behind it. The time and
// numeric boxes write to a field, while the search box moves the header cursor and with it the
// items. Boxes are configured after being placed, and before typing or a refresh makes the
// settings show.
const char* TerminJson = R"J({
  "name": "termin",
  "fields": [
    {"name": "vrijeme", "type": "C", "width": 4},
    {"name": "satnica", "type": "C", "width": 8}
  ]
})J";

// A control beside the search box that counts its refreshes.
class Counter : public QWidget, public framework::Refreshable {
public:
    using QWidget::QWidget;
    void refreshme() override { ++refreshed; }
    int refreshed = 0;
};

class SpecialEntryTest : public FormSetTest {
protected:
    // Passes the extra table definition to the base, so the database has the time table from the
    // start.
    SpecialEntryTest() : FormSetTest({QString::fromUtf8(TerminJson)})
    {
        // B200 and B210 share the prefix "B2", so one more character decides between them. The
        // differing items show whether the detail rows followed the header.
        ids = seed({{QStringLiteral("A100"), {QStringLiteral("a1")}},
                    {QStringLiteral("B200"), {QStringLiteral("b1"), QStringLiteral("b2")}},
                    {QStringLiteral("B210"), {QStringLiteral("c1")}},
                    {QStringLiteral("C300"), {}}});
        platform::DataSession s(tdb.db());
        s.use(QStringLiteral("termin"), QStringLiteral("termin"));
        platform::Cursor& t = *s.cursor(u"termin");
        t.setBufferMode(5);
        // A blank row is enough: the time box needs a current row to write into and starts out
        // empty.
        t.append();
        EXPECT_TRUE(t.commit());
        host = open();
        EXPECT_TRUE(framework::DataFunc::DBOpenAlias(*host->datasession(), QStringLiteral("data!termin"),
                                                     QStringLiteral("TERMIN")));
        host->datasession()->cursor(u"TERMIN")->goTop();
        // Makes HDR the selected cursor again after work on TERMIN.
        host->datasession()->select(u"HDR");
        host->setdatasourceprop(QStringLiteral("HDR"), QStringLiteral("nDataManMode"), Value(0));
    }

    // Creates a box of the wanted type under the data frame, which as its Qt parent deletes it
    // unless the test does so first. The source stays empty for the search box, which is told its
    // table through cAlias and cField.
    template <class T>
    T* place(const QString& source = QString())
    {
        auto* b = new T(host->frmData());
        b->controlsource = source;
        b->Init(QString());
        return b;
    }
    static void focus(QWidget* w, QEvent::Type type)
    {
        QFocusEvent e(type, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    // Types into the box as a clerk does, leaving the caret where the last key left it.
    static void type(QWidget* w, const QString& keys) { QTest::keyClicks(w, keys); }
    // Gives a marker past the last row, so a failed search can be compared like a found number.
    QString broj() { return host->hdr().eof() ? QStringLiteral("<EOF>") : text(host->hdr(), u"broj"); }
    QString selected(const xtxtsearch* b) { return b->selectedText(); }

    QStringList ids;
    TestFormSet* host = nullptr;
};

// Needs no form, since complete works on the text alone and returns an empty optional for a
// refusal.
TEST(TimeBox, CompletesATypedTimeByItsLength)
{
    struct Case {
        const char* typed;
        const char* value;   // nothing: refused
    };
    // One or two digits are hours, so "9" gives 0900 and "12" gives 1200; three are an hour digit
    // and minutes, so "930" gives 0930. Outer blanks are dropped and empty text is midnight.
    // Minute 60, hour 24, letters and a fifth digit are refused.
    const Case cases[] = {
        {"930", "0930"}, {"12", "1200"},   {"9", "0900"},    {"", "0000"},   {" 930 ", "0930"},
        {"0930", "0930"}, {"2359", "2359"}, {"0000", "0000"}, {"1260", nullptr}, {"2500", nullptr},
        {"2400", nullptr}, {"9a", nullptr},  {"12345", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QString> got = xtxttime::complete(QString::fromLatin1(c.typed));
        if (c.value)
            EXPECT_EQ(got.value_or(QStringLiteral("<refused>")), QString::fromLatin1(c.value)) << c.typed;
        else
            EXPECT_FALSE(got) << c.typed;
    }
}

// Calls valid directly to see its answer: true lets the clerk leave, false keeps him there with
// both the box and the field emptied.
TEST_F(SpecialEntryTest, TimeBoxWritesTheCompletedTimeOrRefusesAndEmptiesItself)
{
    xtxttime* b = place<xtxttime>(QStringLiteral("TERMIN.vrijeme"));
    EXPECT_EQ(b->displayText(), "  :  ");
    struct Case {
        const char* keys;
        const char* shown;
        const char* stored;
        bool leaves;
    };
    const Case cases[] = {
        {"930", "09:30", "0930", true},
        {"12", "12:00", "1200", true},
        {"9", "09:00", "0900", true},
        {"1260", "  :  ", "", false},
        {"2500", "  :  ", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        sink.clear();
        focus(b, QEvent::FocusIn);
        b->selectAll();
        type(b, QString::fromLatin1(c.keys));
        EXPECT_TRUE(b->lUpdated());
        EXPECT_EQ(b->valid(), c.leaves);
        EXPECT_EQ(b->displayText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(text(*host->datasession()->cursor(u"TERMIN"), u"vrijeme"), QString::fromLatin1(c.stored));
        if (c.leaves) {
            EXPECT_TRUE(sink.entries().isEmpty());
        } else {
            // Stops the test unless there is exactly one entry, because the following lines index
            // it.
            ASSERT_EQ(sink.entries().size(), 1);
            EXPECT_TRUE(sink.entries()[0].isWait);
            EXPECT_EQ(sink.entries()[0].text, "Invalid Time Entered");
            EXPECT_EQ(sink.entries()[0].seconds, 0) << "a wait window that does not wait";
        }
        EXPECT_TRUE(host->frmData()->lupdated()) << "an edit of the form";
    }
    // an emptied box left again is 00:00
    EXPECT_TRUE(b->valid());
    // The last case, "2500", left the box empty, and empty text completes to 0000.
    EXPECT_EQ(b->displayText(), "00:00");
    EXPECT_EQ(text(*host->datasession()->cursor(u"TERMIN"), u"vrijeme"), "0000");
    // the form's refresh shows the field
    host->datasession()->cursor(u"TERMIN")->setValue(u"vrijeme", Value(QStringLiteral("1745")));
    b->refreshme();
    EXPECT_EQ(b->displayText(), "17:45");
}

// Focus swaps the mask for one without the thousands separator, and leaving puts the old one back
// from cOldInputMask.
TEST_F(SpecialEntryTest, NumericBoxHidesItsThousandsPointsWhileFocused)
{
    host->hdr().setValue(u"iznos", Value(Decimal::fromMantissa(123450, 2)));
    xtxtnum* b = place<xtxtnum>(QStringLiteral("HDR.iznos"));
    b->inputmask = QStringLiteral("999,999.99");
    // The mask was set after Init, so the box has to be refreshed to show the value through it.
    b->refreshme();
    // The mask is 10 characters wide and "1.234,50" takes 8, hence two leading blanks. The mask's
    // comma and point are shown the other way round, as the clerk's notation has them.
    EXPECT_EQ(b->text(), "  1.234,50");
    focus(b, QEvent::FocusIn);
    EXPECT_EQ(b->inputmask, "999999.99");
    EXPECT_EQ(b->cOldInputMask, "999,999.99");
    EXPECT_EQ(b->text(), "  1234,50");
    b->selectAll();
    type(b, QStringLiteral("98765,4"));
    focus(b, QEvent::FocusOut);
    EXPECT_EQ(b->inputmask, "999,999.99");
    EXPECT_EQ(b->text(), " 98.765,40");
    // The typed "98765,4" is stored with two decimals, as 98765.40.
    EXPECT_EQ(host->hdr().value(u"iznos"), Value(Decimal::fromMantissa(9876540, 2)));
    // a refused text stays as typed across the focus
    focus(b, QEvent::FocusIn);
    b->selectAll();
    type(b, QStringLiteral("12x"));
    focus(b, QEvent::FocusOut);
    EXPECT_EQ(b->text(), "12x");
    // Coming back must not reformat from the field, or the clerk would lose the text to be
    // corrected.
    focus(b, QEvent::FocusIn);
    EXPECT_EQ(b->text(), "12x");
}

// Both rounds expect the same results, so the search must work with the tag broj as well as with
// an empty one.
TEST_F(SpecialEntryTest, SearchBoxCompletesFromTheTableWithAndWithoutATag)
{
    for (const char* tag : {"broj", ""}) {
        SCOPED_TRACE(tag);
        auto* b = place<xtxtsearch>();
        b->cAlias = QStringLiteral("HDR");
        b->cField = QStringLiteral("broj");
        b->cTag = QString::fromLatin1(tag);
        auto* neighbour = new Counter(host->frmData());
        b->clear();
        // A lower-case "b" finds B200, and the box takes the table's spelling.
        type(b, QStringLiteral("b"));
        EXPECT_EQ(b->text(), "B200");
        EXPECT_EQ(selected(b), "200") << "the completion highlighted";
        EXPECT_EQ(b->cursorPosition(), 1);
        EXPECT_EQ(broj(), "B200");
        // One key has been typed, so the neighbour must have been refreshed exactly once.
        EXPECT_EQ(neighbour->refreshed, 1);
        EXPECT_FALSE(host->frmData()->lupdated()) << "searching edits nothing";
        EXPECT_EQ(text(host->stavka(), u"opis"), "b1") << "the items follow";
        // The "2" replaces the highlighted "200" and completes to B200 again; the "1" then makes
        // "B21", which completes to B210.
        type(b, QStringLiteral("21"));
        EXPECT_EQ(b->text(), "B210");
        EXPECT_EQ(broj(), "B210");
        EXPECT_EQ(text(host->stavka(), u"opis"), "c1");
        // Backspace takes away the completion and the character typed before it
        QTest::keyClick(b, Qt::Key_Backspace);
        // From "B21" with "0" highlighted, one key leaves "B2", and that finds B200 once more.
        EXPECT_EQ(b->text(), "B200");
        EXPECT_EQ(selected(b), "00");
        EXPECT_EQ(broj(), "B200");
        // nothing begins with it: past the last row, the text as typed
        type(b, QStringLiteral("x"));
        EXPECT_EQ(b->text(), "B2x");
        EXPECT_EQ(broj(), "<EOF>");
        EXPECT_TRUE(host->stavka().eof());
        // without a completion Backspace takes one character only
        QTest::keyClick(b, Qt::Key_Backspace);
        EXPECT_EQ(b->text(), "B200");
        EXPECT_EQ(broj(), "B200");
        // the first character taken away: the box empty, the table past its last row
        b->setCursorPosition(1);
        // Highlights "200" behind the single typed "B", so Backspace takes both and nothing is
        // left to search for.
        b->setSelection(1, 3);
        QTest::keyClick(b, Qt::Key_Backspace);
        EXPECT_EQ(b->text(), "");
        EXPECT_EQ(broj(), "<EOF>");
        // another control moves the table: the box follows on its refresh
        host->movelast();
        b->refreshme();
        EXPECT_EQ(b->text(), "C300");
        // Both go before the next round, which places its own pair on the same frame.
        delete neighbour;
        delete b;
    }
}

// While the header row has an unsaved edit the search must not move off it, although "c" would
// find C300.
TEST_F(SpecialEntryTest, SearchBoxLeavesARowWithPendingEditsWhereItIs)
{
    xtxtbase* naziv = place<xtxtbase>(QStringLiteral("HDR.naziv"));
    auto* b = place<xtxtsearch>();
    b->cAlias = QStringLiteral("HDR");
    b->cField = QStringLiteral("broj");
    b->lRefreshParent = false;
    naziv->typetext(QStringLiteral("promijenjen"));
    // Confirms that the edit really blocks navigation before the search is tried.
    EXPECT_EQ(host->getdatasourceprop(QStringLiteral("HDR"), QStringLiteral("lCanNavigate")), Value(false));
    b->clear();
    type(b, QStringLiteral("c"));
    EXPECT_EQ(b->text(), "c") << "the text as typed";
    EXPECT_EQ(broj(), "A100") << "the edited row stays current";
    EXPECT_EQ(text(host->hdr(), u"naziv"), "promijenjen");
    // Reads the database rather than the buffer: the stored name is still the old one, so the
    // search did not cause a save.
    EXPECT_EQ(stored("hdr", "naziv", "broj").first(), "Naziv A100") << "nothing written outside the save";
}

} // namespace
} // namespace formsettest
