// Typing into a data-bound text box and ticking a data-bound check box, driven by
// key and focus events sent to the widgets.

#include "tests/framework/FormSetFixture.h"

#include "framework/binding/xchkstd.h"
#include "framework/binding/xtxtbase.h"

#include <QFocusEvent>
#include <QTest>

using framework::ValueArray;
using framework::xchkstd;
using framework::xtxtbase;
using platform::Decimal;
using platform::Value;

namespace formsettest {
namespace {

// Drives data-bound widgets on a form opened over a test database and checks typing, refusal,
// ticking and entry by focus. The fixture rebuilds the database with one more table, seeds rows
// and opens the form; the tests then create widgets bound by a source such as HDR.iznos. Key and
// focus events go straight to a widget, and the results are read back from the widget, the form's
// cursor buffer and the message sink. Typing marks a box as updated, and leaving it either accepts
// the value or keeps the refused text. Widgets must be gone before the fixture's base is torn
// down.
const char* OznakaJson = R"J({
  "name": "oznaka",
  "fields": [
    {"name": "sifra", "type": "C", "width": 3},
    {"name": "aktivan", "type": "L"}
  ]
})J";

// The text colours tell the state of an entry: blue while typed text waits for its check, red once
// refused, black when accepted or set from code.
const QColor Black(0, 0, 0), Red(255, 0, 0), Blue(0, 0, 255);

// A check box whose hook counts the checks and may refuse.
class Tick : public xchkstd {
public:
    using xchkstd::xchkstd;
    bool datavalid(ValueArray&) override
    {
        // Counted before the answer is given, so a refused check counts as well.
        ++checks;
        return validAnswer;
    }
    int checks = 0;
    bool validAnswer = true;
};

class DataBoundTypingTest : public FormSetTest {
protected:
    DataBoundTypingTest()
    {
        // The base class has already built tdb when this body runs. It is ended and built again in
        // the same storage, now with the oznaka definition beside the other two.
        tdb.~TestDatabase();
        new (&tdb) testsupport::TestDatabase(
            {QString::fromUtf8(HdrJson), QString::fromUtf8(StavkaJson), QString::fromUtf8(OznakaJson)});
        // The framework must be pointed at the rebuilt database before the form is opened on it.
        framework::FrameworkContext::instance().setDatabase(&tdb.db());
        seed({{QStringLiteral("A100"), {}}, {QStringLiteral("B200"), {}}});
        platform::DataSession s(tdb.db());
        s.use(QStringLiteral("oznaka"), QStringLiteral("oznaka"));
        platform::Cursor& oz = *s.cursor(u"oznaka");
        oz.setBufferMode(5);
        // One committed row with aktivan false gives the check box test a known, unticked start.
        oz.append();
        oz.setValue(u"sifra", QStringLiteral("X"));
        oz.setValue(u"aktivan", Value(false));
        EXPECT_TRUE(oz.commit());
        host = open();
        // Starting from 0 lets the typing test see that an edit alone moves the mode to 1.
        host->setdatasourceprop(QStringLiteral("HDR"), QStringLiteral("nDataManMode"), Value(0));
    }
    ~DataBoundTypingTest() override
    {
        // A test may have deleted its widget already. Its QPointer is then null and the delete
        // does nothing, so no widget is deleted twice.
        for (QPointer<QWidget>& w : widgets)
            delete w.data();
        flush();
    }

    // Makes a box on the form's data frame. The source is set before Init, which also takes
    // property lines such as nInsertPoint=3, and the box is noted for the destructor.
    xtxtbase* box(const QString& source, const QString& ini = QString())
    {
        auto* b = new xtxtbase(host->frmData());
        b->controlsource = source;
        b->Init(ini);
        widgets << b;
        return b;
    }
    Tick* tick(const QString& source)
    {
        auto* c = new Tick(host->frmData());
        c->controlsource = source;
        c->Init(QString());
        widgets << c;
        return c;
    }
    // Hands the event directly to the widget, so no window has to be active. sendEvent returns
    // after the event is handled, so callers can check the outcome on the next line.
    static void focus(QWidget* w, QEvent::Type type, Qt::FocusReason reason = Qt::OtherFocusReason)
    {
        QFocusEvent e(type, reason);
        QCoreApplication::sendEvent(w, &e);
    }
    // Types the text key by key over the whole text of the box; false when the
    // box showed anything but what was typed so far.
    static bool typeover(xtxtbase* b, const QString& typed)
    {
        // With the old text selected, the first key replaces it and the following keys extend it.
        // For "-7,25" the box must read "-7" after the second key.
        b->selectAll();
        for (qsizetype i = 0; i < typed.size(); ++i) {
            QTest::keyClicks(b, typed.mid(i, 1));
            EXPECT_EQ(b->text(), typed.left(i + 1)) << "after key " << i + 1;
            if (b->text() != typed.left(i + 1))
                return false;
        }
        return true;
    }

    TestFormSet* host = nullptr;
    QList<QPointer<QWidget>> widgets;
};

// Follows an entry through its two stages: while typing, the box and form are marked as edited; on
// leaving, the value is in the buffer, the text is reformatted and the marks on the box are gone.
TEST_F(DataBoundTypingTest, TypedTextStaysAndItsValueReachesTheField)
{
    struct Case {
        const char* name;
        QString source;
        QString typed;
        Value stored;       // in the buffer after leaving the box
        QString shownAfter; // the box's text after leaving
    };
    // The mantissa is scaled by the second argument: 123450 with 2 decimals is 1234.50. That box
    // has no input mask, so it shows "1234,50" without the typed thousands point.
    const Case cases[] = {
        {"whole number", "HDR.iznos", "123", Value(Decimal::fromMantissa(12300, 2)), "123,00"},
        {"decimal comma and thousands point", "HDR.iznos", "1.234,5", Value(Decimal::fromMantissa(123450, 2)),
         "1234,50"},
        {"negative", "HDR.iznos", "-7,25", Value(Decimal::fromMantissa(-725, 2)), "-7,25"},
        {"date dd.mm.yyyy", "HDR.datum", "15.03.2024", Value(QDate(2024, 3, 15)), "15.03.2024"},
        {"date with one-digit day and month", "HDR.datum", "1.2.2024", Value(QDate(2024, 2, 1)), "01.02.2024"},
        {"text with blanks", "HDR.naziv", "ab cd", Value(QStringLiteral("ab cd")), "ab cd"},
        {"text ending in a blank", "HDR.naziv", "x y ", Value(QStringLiteral("x y")), "x y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xtxtbase* b = box(c.source);
        // Drops the four characters "HDR." and leaves the bare field name.
        const QString field = c.source.mid(4);
        EXPECT_TRUE(typeover(b, c.typed));
        EXPECT_TRUE(b->lUpdated());
        EXPECT_EQ(b->textcolor(), Blue);
        EXPECT_TRUE(host->frmData()->lupdated());
        EXPECT_EQ(host->getdatasourceprop(QStringLiteral("HDR"), QStringLiteral("nDataManMode")), Value(1));

        focus(b, QEvent::FocusOut, Qt::TabFocusReason);
        const Value inBuffer = host->hdr().value(field);
        // A text field may come back padded with blanks, so text is trimmed before comparing;
        // other kinds are compared as they are.
        EXPECT_EQ(inBuffer.isText() ? Value(inBuffer.text().trimmed()) : inBuffer, c.stored);
        EXPECT_EQ(b->value(), c.stored);
        EXPECT_EQ(b->text(), c.shownAfter);
        EXPECT_FALSE(b->lUpdated());
        EXPECT_EQ(b->textcolor(), Black);
        EXPECT_TRUE(sink.entries().isEmpty());
        delete b;
    }
}

// A refused entry keeps its text, turns red and stays marked as updated until it is corrected, set
// from code or refreshed.
TEST_F(DataBoundTypingTest, TextThatIsNoValueIsRefusedOnLeavingAndKept)
{
    struct Case {
        const char* name;
        QString source;
        QString typed;
        QString said;   // a part of the message to the clerk
        Value held;     // the field keeps the last value the text gave
        QString corrected;
        Value stored;
    };
    // The held value comes from the last prefix that could be read. "2,125" leaves 2.12 from
    // "2,12", "1.5" leaves 1.00 from "1", and no prefix of "15.03" is a full date.
    const Case cases[] = {
        {"half-typed date", "HDR.datum", "15.03", "dd.mm.gggg", Value(QDate()), "15.03.2024", Value(QDate(2024, 3, 15))},
        {"thousands point out of place", "HDR.iznos", "1.5", "odvaja tisuće", Value(Decimal::fromMantissa(100, 2)),
         "1,5", Value(Decimal::fromMantissa(150, 2))},
        {"too many decimals", "HDR.iznos", "2,125", "najviše 2 decimale", Value(Decimal::fromMantissa(212, 2)),
         "2,12", Value(Decimal::fromMantissa(212, 2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied per case, because exactly one message is expected after leaving the box.
        sink.clear();
        xtxtbase* b = box(c.source);
        const QString field = c.source.mid(4);
        EXPECT_TRUE(typeover(b, c.typed));
        EXPECT_EQ(b->textcolor(), Blue);
        EXPECT_TRUE(sink.entries().isEmpty()) << "nothing is said while typing";

        focus(b, QEvent::FocusOut, Qt::TabFocusReason);
        EXPECT_EQ(b->text(), c.typed);
        EXPECT_EQ(b->textcolor(), Red);
        EXPECT_TRUE(b->lUpdated());
        EXPECT_EQ(host->hdr().value(field), c.held);
        // Must stop the test on failure, since the next lines read the last entry.
        ASSERT_EQ(sink.entries().size(), 1);
        EXPECT_TRUE(sink.entries().last().text.contains(c.typed)) << sink.entries().last().text.toStdString();
        EXPECT_TRUE(sink.entries().last().text.contains(c.said)) << sink.entries().last().text.toStdString();
        // the save checks the box again and is refused
        EXPECT_FALSE(b->procdataentry());
        EXPECT_EQ(b->text(), c.typed);

        EXPECT_TRUE(typeover(b, c.corrected));
        focus(b, QEvent::FocusOut, Qt::TabFocusReason);
        EXPECT_EQ(host->hdr().value(field), c.stored);
        EXPECT_EQ(b->textcolor(), Black);
        EXPECT_FALSE(b->lUpdated());
        delete b;
    }

    // a value set from code replaces the refused text
    xtxtbase* b = box(QStringLiteral("HDR.datum"));
    EXPECT_TRUE(typeover(b, QStringLiteral("31.")));
    b->setvalue(Value(QDate(2024, 1, 31)));
    EXPECT_EQ(b->text(), u"31.01.2024");
    EXPECT_EQ(b->textcolor(), Black);
    EXPECT_EQ(host->hdr().value(u"datum"), Value(QDate(2024, 1, 31)));
    // and so does showing the field again
    EXPECT_TRUE(typeover(b, QStringLiteral("31.")));
    // The half-typed "31." has not overwritten the field, so the refresh brings back 31 January
    // from the buffer.
    b->refreshme();
    EXPECT_EQ(b->text(), u"31.01.2024");
    sink.clear();
    EXPECT_TRUE(b->procdataentry());
    EXPECT_TRUE(sink.entries().isEmpty());
}

// Unlike a text box, a check box is checked and written on the key press itself, with no need to
// leave it.
TEST_F(DataBoundTypingTest, TickingChecksAtOnce)
{
    ASSERT_TRUE(framework::DataFunc::DBOpenAlias(*host->datasession(), QStringLiteral("data!oznaka"),
                                                 QStringLiteral("OZNAKA")));
    platform::Cursor& oz = *host->datasession()->cursor(u"OZNAKA");
    Tick* c = tick(QStringLiteral("OZNAKA.aktivan"));
    EXPECT_FALSE(c->isChecked());

    struct Step {
        bool refuse;
        bool checked;
        QColor color;
    };
    // Space flips the box at each step. The third step shows that a refused tick stays ticked and
    // still reaches the field, but is red and marked as updated; the fourth is accepted and clears
    // both.
    const Step steps[] = {{false, true, Black}, {false, false, Black}, {true, true, Red}, {false, false, Black}};
    int checks = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.checked);
        // Set before the key, because the hook runs while the key is handled.
        c->validAnswer = !s.refuse;
        QTest::keyClick(c, Qt::Key_Space);
        EXPECT_EQ(c->isChecked(), s.checked);
        EXPECT_EQ(c->checks, ++checks) << "the tick is checked without leaving the box";
        EXPECT_EQ(c->textcolor(), s.color);
        EXPECT_EQ(c->lUpdated(), s.refuse);
        EXPECT_EQ(oz.value(u"aktivan"), Value(s.checked));
        EXPECT_EQ(c->value(), Value(s.checked));
    }
    EXPECT_TRUE(host->frmData()->lupdated());
    // leaving an accepted box checks nothing again
    focus(c, QEvent::FocusOut);
    // The last step was accepted, so the count must stand still; a second call here would mean
    // that leaving repeats the check.
    EXPECT_EQ(c->checks, checks);
}

// Checks where the caret lands and whether the text is selected, depending on the properties and
// on how focus arrived.
TEST_F(DataBoundTypingTest, FocusSelectsOnlyWhenAsked)
{
    struct Case {
        const char* name;
        QString ini;
        Qt::FocusReason reason;
        bool all;   // the whole text selected
        int cursor;
    };
    // "Naziv A100" has 10 characters with its blank at position 5, so the end is 10 and -1 gives
    // 6, just after the blank. An insertion point wins over SelectOnEntry.
    const Case cases[] = {
        {"tab", "", Qt::TabFocusReason, false, 10},
        {"back tab", "", Qt::BacktabFocusReason, false, 10},
        {"shortcut", "", Qt::ShortcutFocusReason, false, 10},
        {"tab, selection on entry", "SelectOnEntry=.T.", Qt::TabFocusReason, true, 10},
        {"tab, format K", "Format='K'", Qt::TabFocusReason, true, 10},
        {"tab, insertion point", "nInsertPoint=3", Qt::TabFocusReason, false, 3},
        {"tab, insertion point after the blank", "nInsertPoint=-1", Qt::TabFocusReason, false, 6},
        {"selection on entry, insertion point", "SelectOnEntry=.T.\nnInsertPoint=2", Qt::TabFocusReason, false, 2},
        {"set by code", "", Qt::OtherFocusReason, false, 10},
        {"click", "", Qt::MouseFocusReason, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xtxtbase* b = box(QStringLiteral("HDR.naziv"), c.ini);
        // the text without the blanks that pad the field; the caret ends it unless asked otherwise
        ASSERT_EQ(b->text(), u"Naziv A100");
        // Position 4 differs from the other expected positions, so a caret left alone by a click
        // can be told from one that was moved.
        b->setCursorPosition(4);
        focus(b, QEvent::FocusIn, c.reason);
        EXPECT_EQ(b->selectedText(), c.all ? b->text() : QString());
        EXPECT_EQ(b->cursorPosition(), c.cursor);
        EXPECT_TRUE(b->lCanProcLookUp());
        delete b;
    }
}

} // namespace
} // namespace formsettest
