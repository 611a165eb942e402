// The time spinner: its segment rules without a screen, then the spinner on a data
// form driven by keys: stepping without carry, the refusal of a segment out of
// range, and the time written to a field or a form property.

#include "tests/framework/FormSetFixture.h"

#include "framework/binding/xspntime.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

using framework::MessageSink;
using framework::xspntime;
using platform::Value;

namespace formsettest {
namespace {

// The field is eight characters wide, so it holds both forms the tests write into it, "23:59" and
// "12:59:59".
const char* TerminJson = R"J({
  "name": "termin",
  "fields": [{"name": "satnica", "type": "C", "width": 8}]
})J";

// The step functions are static and take a packed number, so the wrap rules are checked with no
// widget or data behind them.
TEST(TimeSpinnerRules, StepsOneSegmentWithoutCarry)
{
    // A time is its digits read as one number, hhmm or hhmmss with the seconds flag set. Leading
    // zeros vanish: 00:59 is 59 and 01:59:30 is 15930, so the flag is needed to tell which digits
    // are the hours.
    struct Case {
        const char* what;
        int value;
        bool seconds;
        char segment;   // h, m, s
        bool down;
        int expected;
    };
    // A step wraps inside its own segment and leaves the neighbours as they are: 23:59 with hours
    // up is 00:59, and 01:59:30 with minutes up is 01:00:30. A segment already out of range is
    // brought back by the step: 24:30 goes up to 00:30 and down to 23:30, and 10:75 with minutes
    // down becomes 10:59, not 10:74.
    const Case cases[] = {
        {"23:59 hours up", 2359, false, 'h', false, 59},
        {"22:10 hours up", 2210, false, 'h', false, 2310},
        {"00:00 hours down", 0, false, 'h', true, 2300},
        {"24:30 hours up", 2430, false, 'h', false, 30},
        {"24:30 hours down", 2430, false, 'h', true, 2330},
        {"00:00 minutes down", 0, false, 'm', true, 59},
        {"10:59 minutes up", 1059, false, 'm', false, 1000},
        {"10:75 minutes down", 1075, false, 'm', true, 1059},
        {"12:59:59 seconds up", 125959, true, 's', false, 125900},
        {"12:00:00 seconds down", 120000, true, 's', true, 120059},
        {"12:00:70 seconds down", 120070, true, 's', true, 120059},
        {"23:59:59 hours up", 235959, true, 'h', false, 5959},
        {"01:59:30 minutes up", 15930, true, 'm', false, 10030},
        {"01:00:30 minutes down", 10030, true, 'm', true, 15930},
    };
    for (const Case& c : cases) {
        // The seconds step takes no flag, because a value with seconds is the one kind it can be
        // given.
        const int got = c.segment == 'h'   ? xspntime::stephours(c.value, c.down, c.seconds)
                        : c.segment == 'm' ? xspntime::stepminutes(c.value, c.down, c.seconds)
                                           : xspntime::stepseconds(c.value, c.down);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

// These helpers share one numbering: a segment is named by the position of its first digit in the
// text, 0 for hours, 3 for minutes and 6 for seconds.
TEST(TimeSpinnerRules, SegmentsArrowsRangesAndText)
{
    // where a segment begins, by the position of the insertion point
    const int starts[] = {0, 0, 0, 3, 3, 3, 6, 6};
    // Positions 2 and 5 stand just behind a segment's digits, before the colon, and still count as
    // that segment. So 2 gives 0 and 3 gives 3.
    for (int pos = 0; pos < 8; ++pos) {
        EXPECT_EQ(xspntime::segmentstart(pos, true), starts[pos]) << pos;
        // Without seconds there is no third segment, and positions 6 and 7 fall back to the hours.
        EXPECT_EQ(xspntime::segmentstart(pos, false), pos >= 6 ? 0 : starts[pos]) << pos;
    }
    struct Arrow {
        int start;
        bool left;
        bool seconds;
        int to;
    };
    // Left and right walk a ring. With seconds it is 0, 3, 6 and back to 0; without them it is 0,
    // 3 and back to 0, so left from the hours lands on 6 in one case and on 3 in the other.
    const Arrow arrows[] = {
        {0, true, true, 6}, {0, true, false, 3}, {0, false, true, 3}, {3, true, true, 0},
        {3, false, true, 6}, {3, false, false, 0}, {6, true, true, 3}, {6, false, true, 0},
    };
    for (const Arrow& a : arrows)
        EXPECT_EQ(xspntime::movedstart(a.start, a.left, a.seconds), a.to) << a.start << a.left << a.seconds;

    // One segment is checked at a time, and an empty text means it is in range. That is why 24:30
    // fails when asked about the hours but passes when asked about the minutes.
    EXPECT_EQ(xspntime::segmenterror(2430, 0, false), "Hours must be between 0 and 23");
    EXPECT_EQ(xspntime::segmenterror(2430, 3, false), "");
    EXPECT_EQ(xspntime::segmenterror(1299, 3, false), "Minutes must be between 0 and 59");
    EXPECT_EQ(xspntime::segmenterror(120075, 6, true), "Seconds must be between 0 and 59");
    // The minutes of 12:75 are wrong too, but the question is about the segment at 6, which does
    // not exist without seconds, so nothing is reported.
    EXPECT_EQ(xspntime::segmenterror(1275, 6, false), "") << "no seconds shown";
    EXPECT_EQ(xspntime::segmenterror(235959, 0, true), "");

    // The text pads every segment to two digits, which brings back the zeros the number lost: 59
    // becomes 00:59.
    EXPECT_EQ(xspntime::timetext(59, false), "00:59");
    EXPECT_EQ(xspntime::timetext(70503, true), "07:05:03");
    EXPECT_EQ(xspntime::textvalue(QStringLiteral("07:05:03"), false), 705) << "without seconds the first five";
    EXPECT_EQ(xspntime::textvalue(QStringLiteral("07:05:03"), true), 70503);
    // The blank before the 9 counts for nothing, while the 3 stands in the tens place of the
    // minutes. The result is 9:30, not 9:03.
    EXPECT_EQ(xspntime::textvalue(QStringLiteral(" 9:3 "), false), 930);
    // An empty text reads as midnight rather than as an error.
    EXPECT_EQ(xspntime::textvalue(QString(), false), 0);
}

class TimeSpinnerTest : public FormSetTest {
protected:
    // Every test starts with one stored row, 23:59, opened as TERMIN in the form set's own data
    // session.
    TimeSpinnerTest() : FormSetTest({QString::fromUtf8(TerminJson)})
    {
        seed({{QStringLiteral("A100"), {}}, {QStringLiteral("B200"), {}}});
        // The row is written through a separate session and committed before the form set opens,
        // so the form set's session finds it in the table.
        platform::DataSession s(tdb.db());
        s.use(QStringLiteral("termin"), QStringLiteral("termin"));
        platform::Cursor& t = *s.cursor(u"termin");
        t.setBufferMode(5);
        t.append();
        t.setValue(u"satnica", QStringLiteral("23:59"));
        EXPECT_TRUE(t.commit());
        host = open();
        // The tests look the cursor up by this alias, and control sources such as TERMIN.satnica
        // name it.
        EXPECT_TRUE(framework::DataFunc::DBOpenAlias(*host->datasession(), QStringLiteral("data!termin"),
                                                     QStringLiteral("TERMIN")));
        // The bound spinners read the current row, so the cursor has to stand on the one row there
        // is.
        termin().goTop();
        // Starting from mode 0 makes the change to 1 after the first edit visible to the tests.
        host->setdatasourceprop(QStringLiteral("TERMIN"), QStringLiteral("nDataManMode"), Value(0));
    }
    // The lookup result is dereferenced without a check, so this may be called only once the alias
    // has been opened.
    platform::Cursor& termin() { return *host->datasession()->cursor(u"TERMIN"); }

    // The source and the seconds flag are set before setup, since the edit already shows the bound
    // value in the right form once setup has run.
    xspntime* spinner(const QString& source, bool seconds = false)
    {
        auto* s = new xspntime(host->frmData());
        s->cControlSource = source;
        s->lShowSeconds = seconds;
        s->setup();
        return s;
    }
    static QLineEdit* edit(xspntime* s) { return s->findChild<QLineEdit*>(); }
    // The event is sent straight to the widget, so its focus handling runs even where the test
    // window never becomes active. The real keyboard focus does not move.
    static void focus(QWidget* w, QEvent::Type type)
    {
        QFocusEvent e(type, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    // Keys go to the spinner itself and not to the line edit inside it.
    static void key(xspntime* s, Qt::Key k) { QTest::keyClick(s, k); }

    TestFormSet* host = nullptr;
};

// Follows one edit from the keys through the row buffer, and shows that the table itself is not
// touched by leaving the spinner.
TEST_F(TimeSpinnerTest, ArrowsStepAndMoveTheSelectedSegment)
{
    xspntime* s = spinner(QStringLiteral("TERMIN.satnica"));
    EXPECT_EQ(s->value(), 2359);
    EXPECT_EQ(edit(s)->text(), "23:59");
    // Entering selects the hours, so the first arrow key has a segment to work on.
    focus(s, QEvent::FocusIn);
    EXPECT_EQ(edit(s)->selectedText(), "23");
    key(s, Qt::Key_Up);
    EXPECT_EQ(edit(s)->text(), "00:59") << "the hours wrap without touching the minutes";
    EXPECT_EQ(edit(s)->selectedText(), "00");
    key(s, Qt::Key_Right);
    EXPECT_EQ(s->nSelStart, 3);
    // Two steps down from 59 give 57, and the hours stay at 00.
    key(s, Qt::Key_Down);
    key(s, Qt::Key_Down);
    EXPECT_EQ(edit(s)->text(), "00:57");
    EXPECT_EQ(edit(s)->selectedText(), "57");
    key(s, Qt::Key_Right);
    EXPECT_EQ(s->nSelStart, 0) << "no seconds: from the minutes to the hours";
    EXPECT_TRUE(sink.entries().isEmpty());

    // leaving writes hh:mm and marks the edit as a bound box does
    EXPECT_FALSE(host->frmData()->lupdated());
    focus(s, QEvent::FocusOut);
    EXPECT_EQ(text(termin(), u"satnica"), "00:57");
    EXPECT_TRUE(host->frmData()->lupdated());
    EXPECT_TRUE(host->frmData()->caption().startsWith(u"* "));
    // The first edit moves the data source from mode 0 to 1 and locks navigation, so the changed
    // row stays current until it is saved or reverted.
    EXPECT_EQ(host->getdatasourceprop(QStringLiteral("TERMIN"), QStringLiteral("nDataManMode")), Value(1));
    EXPECT_EQ(host->getdatasourceprop(QStringLiteral("TERMIN"), QStringLiteral("lCanNavigate")), Value(false));
    EXPECT_EQ(stored("termin", "satnica"), QStringList{"23:59"}) << "written by the save, not before";

    // with seconds: the seconds step without touching the minutes
    termin().setValue(u"satnica", QStringLiteral("12:59:59"));
    // A second spinner on the same field starts from the value just set in the row, not from what
    // the first one shows.
    xspntime* s6 = spinner(QStringLiteral("TERMIN.satnica"), true);
    focus(s6, QEvent::FocusIn);
    // Left from the hours wraps round to the seconds, the last segment when they are shown.
    key(s6, Qt::Key_Left);
    EXPECT_EQ(s6->nSelStart, 6);
    key(s6, Qt::Key_Up);
    EXPECT_EQ(edit(s6)->text(), "12:59:00");
    focus(s6, QEvent::FocusOut);
    EXPECT_EQ(text(termin(), u"satnica"), "12:59:00");
}

// The flag lSegmentIsValid carries the refusal: while it is false the selection cannot leave the
// segment and nothing is written, but the up and down keys and further digits still work.
TEST_F(TimeSpinnerTest, ASegmentOutOfRangeIsRefusedAndHeldUntilMended)
{
    termin().setValue(u"satnica", QStringLiteral("12:30"));
    xspntime* s = spinner(QStringLiteral("TERMIN.satnica"));
    focus(s, QEvent::FocusIn);
    // The 2 replaces the 1 of 12, giving 22, which is in range, so no message appears yet.
    key(s, Qt::Key_2);
    EXPECT_EQ(edit(s)->text(), "22:30") << "a digit overwrites in place";
    EXPECT_TRUE(sink.entries().isEmpty());
    // The second digit makes the hours 24. The wrong text stays on display and the segment is
    // selected again, ready to be corrected.
    key(s, Qt::Key_4);
    EXPECT_EQ(edit(s)->text(), "24:30");
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_EQ(sink.entries()[0].text, "Hours must be between 0 and 23");
    EXPECT_EQ(sink.entries()[0].title, "Invalid Time");
    EXPECT_EQ(sink.entries()[0].type, MessageSink::IconStop);
    EXPECT_FALSE(s->lSegmentIsValid);
    EXPECT_EQ(edit(s)->selectedText(), "24");
    // the arrows left and right are locked; leaving is refused and writes nothing
    key(s, Qt::Key_Right);
    key(s, Qt::Key_Left);
    EXPECT_EQ(edit(s)->selectedText(), "24");
    // The field keeps 12:30 and the form is not marked as edited, so a refused time leaves no
    // trace in the data.
    focus(s, QEvent::FocusOut);
    EXPECT_EQ(text(termin(), u"satnica"), "12:30");
    EXPECT_FALSE(host->frmData()->lupdated());
    // stepping mends it
    key(s, Qt::Key_Up);
    EXPECT_EQ(edit(s)->text(), "00:30");
    EXPECT_TRUE(s->lSegmentIsValid);
    key(s, Qt::Key_Right);
    EXPECT_EQ(edit(s)->selectedText(), "30");

    // typing on past the colon checks the minutes the digits went into: 12:99 is refused
    sink.clear();
    // Brings the spinner back to 00:00 with the hours selected, so the digits typed next fill it
    // from the left.
    s->setvalue(0);
    s->lSegmentIsValid = true;
    focus(s, QEvent::FocusIn);
    s->selectsegment(0);
    // 1 and 2 make 12:00. The first 9 lands behind the colon and gives 12:90, refused at once as
    // minutes; the second 9 leaves the text as it is.
    for (Qt::Key k : {Qt::Key_1, Qt::Key_2, Qt::Key_9, Qt::Key_9})
        key(s, k);
    EXPECT_EQ(edit(s)->text(), "12:90");
    EXPECT_EQ(s->nSelStart, 3);
    EXPECT_FALSE(s->lSegmentIsValid);
    ASSERT_FALSE(sink.entries().isEmpty());
    EXPECT_EQ(sink.entries().last().text, "Minutes must be between 0 and 59");
    focus(s, QEvent::FocusOut);
    EXPECT_EQ(text(termin(), u"satnica"), "12:30");
    // the spinner's buttons do nothing while a segment is wrong
    s->stepBy(1);
    EXPECT_EQ(edit(s)->text(), "12:90");
    key(s, Qt::Key_Down);
    EXPECT_EQ(edit(s)->text(), "12:59");
    s->stepBy(-1);
    EXPECT_EQ(edit(s)->text(), "12:58");
    focus(s, QEvent::FocusOut);
    EXPECT_EQ(text(termin(), u"satnica"), "12:58");
}

// Covers the other kinds of source: a property of the form, a bare field name, and no source at
// all.
TEST_F(TimeSpinnerTest, AFormPropertyOrTheTimeOfDay)
{
    // The property has to exist before the spinner is set up, because setup reads it.
    host->frmData()->setproperty(QStringLiteral("cVrijeme"), Value(QStringLiteral("08:15")));
    xspntime* s = spinner(QStringLiteral("thisform.cVrijeme"));
    EXPECT_EQ(edit(s)->text(), "08:15");
    focus(s, QEvent::FocusIn);
    key(s, Qt::Key_Up);
    focus(s, QEvent::FocusOut);
    // The time goes back as text, the same type the property held before.
    EXPECT_EQ(host->frmData()->getproperty(QStringLiteral("cVrijeme")), Value(QStringLiteral("09:15")));

    // a field of the selected table when the source has no point
    host->datasession()->select(u"TERMIN");
    xspntime* selected = spinner(QStringLiteral("satnica"));
    EXPECT_EQ(edit(selected)->text(), "23:59");

    // unbound: the time of day at every refresh
    QTime now(7, 5, 3);
    auto* clock = new xspntime(host->frmData());
    clock->clock = [&now] { return now; };
    clock->lShowSeconds = true;
    clock->setup();
    EXPECT_EQ(edit(clock)->text(), "07:05:03");
    now = QTime(16, 40, 0);
    // The new time shows only after the form's refresh has reached the spinner.
    host->frmData()->refreshform();
    EXPECT_EQ(edit(clock)->text(), "16:40:00");
    EXPECT_FALSE(clock->updatecontrolsource()) << "nowhere to write";
}

} // namespace
} // namespace formsettest
