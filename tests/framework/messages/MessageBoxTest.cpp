/*
 * Checks message boxes from three sides: built but never shown and driven by direct calls, shown
 * and driven by key events, and run modally inside a blocking call. Expected rows, defaults, icons
 * and answers sit in tables, and -1 stands for a box nobody answered. A modal call returns only
 * after an answer, so a helper queues its work first and the box's own event loop runs it. The
 * last test compares a sink that records wait windows with one that shows them over a focused edit
 * field.
 */
#include "framework/messages/MessageBoxSink.h"
#include "framework/messages/WaitWindow.h"
#include "framework/messages/message_box.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using framework::mb_button;
using framework::message_box;
using platform::Decimal;
using platform::Value;

namespace {

// Keeps the order of buttons(), so a comparison checks the order of the row as well as its
// content.
QStringList captions(const message_box& box)
{
    QStringList r;
    for (const mb_button* b : box.buttons())
        r << b->caption();
    return r;
}

// Turns a missing default into an empty string, which is how RowCase writes "none"; both cases
// then compare with one EXPECT_EQ.
QString defaultCaption(const message_box& box)
{
    return box.defaultButton() ? box.defaultButton()->caption() : QString();
}

struct RowCase {
    int type;
    QStringList buttons;
    QString defaultButton;   // empty: none
    QString icon;
};

} // namespace

TEST(MessageBox, TypeBitsChooseButtonsDefaultAndIcon)
{
    const QString ok = QStringLiteral("U redu"), cancel = QStringLiteral("Odustani"), abort = QStringLiteral("Odbaci"),
                  retry = QStringLiteral("Ponovi"), ignore = QStringLiteral("Ignoriraj"), yes = QStringLiteral("Da"),
                  no = QStringLiteral("Ne");
    // The type is a sum of three parts: the row, the icon in steps of 16 and the default in steps
    // of 256. For 3 + 512 + 32 the row is "Da", "Ne", "Odustani", 512 / 256 = 2 picks the third
    // button, and 32 gives the question mark. A default beyond the row gives none, as in 4 + 512
    // with two buttons. 80 and 112 + 96 lie beyond the icons in use and fall back to a plain "U
    // redu" without an icon.
    const QList<RowCase> cases = {
        {0, {ok}, ok, {}},
        {256, {ok}, {}, {}},                                   // no second button to be the default
        {1, {ok, cancel}, ok, {}},
        {2 + 256, {abort, retry, ignore}, retry, {}},
        {3 + 512 + 32, {yes, no, cancel}, cancel, QStringLiteral("Question_mark.ico")},
        {276, {yes, no}, no, QStringLiteral("Stop_sign.ico")},  // the delete question
        {4 + 512, {yes, no}, {}, {}},
        {5 + 768 + 48, {retry, cancel}, {}, QStringLiteral("Exclamation_point.ico")},
        {6 + 64, {yes}, {}, QStringLiteral("Information_icon.ico")},
        {7, {no}, {}, {}},
        {80, {ok}, ok, {}},
        {112 + 96, {ok}, ok, {}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.type);
        message_box box(QStringLiteral("Poruka"), c.type, QString());
        EXPECT_EQ(captions(box), c.buttons);
        EXPECT_EQ(defaultCaption(box), c.defaultButton);
        EXPECT_EQ(box.iconName(), c.icon);
        // isHidden() tells whether the icon was hidden explicitly. isVisible() would be false in
        // every case here, because the box itself is never shown.
        EXPECT_EQ(box.findChild<QWidget*>(QStringLiteral("imgIcon"))->isHidden(), c.icon.isEmpty());
    }
}

TEST(MessageBox, ButtonsCarryTheirCodesAndAccessKeys)
{
    message_box a(QString(), 2, QString()), y(QString(), 3, QString()), o(QString(), 1, QString());
    QStringList texts;
    QList<int> codes;
    // Walks the boxes as types 1, 2, 3, so the codes run from 1 to 7 and end with 2 again:
    // "Odustani" has the same code in both rows that hold it. It and "U redu" have no access key.
    for (const message_box* box : {&o, &a, &y})
        for (const mb_button* b : box->buttons()) {
            texts << b->text();
            codes << b->i_rtnvalue();
        }
    EXPECT_EQ(texts, QStringList({"U redu", "Odustani", "&Odbaci", "&Ponovi", "&Ignoriraj", "&Da", "&Ne", "Odustani"}));
    EXPECT_EQ(codes, QList<int>({1, 2, 3, 4, 5, 6, 7, 2}));
}

TEST(MessageBox, AnswersOfButtonsEnterEscAndTheCloseBox)
{
    enum Action { Press, Enter, Esc, Close };
    struct Case {
        int type;
        Action action;
        int code;      // the button pressed (Press)
        bool done;     // the action answers
        int answer;
    };
    // Enter answers with the default button and fails when there is none: 2 + 512 takes the third
    // button, code 5, while 4 + 768 asks for a fourth button of two and stays at -1. A failed
    // action leaves the answer untouched.
    const QList<Case> cases = {
        {0, Press, 1, true, 1},
        {0, Enter, 0, true, 1},
        {276, Enter, 0, true, 7},     // "Ne" is the default of the delete question
        {276, Press, 6, true, 6},
        {2, Press, 5, true, 5},
        {2 + 512, Enter, 0, true, 5},
        {3, Press, 2, true, 2},
        {3, Esc, 0, true, 2},         // Esc presses "Odustani"
        {5, Esc, 0, true, 2},
        {1, Esc, 0, true, 2},
        {4, Esc, 0, false, -1},       // no "Odustani": the box stays unanswered
        {4 + 768, Enter, 0, false, -1},
        {4, Press, 2, false, -1},     // a button the row does not have
        {0, Close, 0, true, -1},
        {3, Close, 0, true, -1},
        {276, Close, 0, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " action " << c.action);
        message_box box(QStringLiteral("Brisati?"), c.type, QString());
        // Stays true for Close, whose call gives no result to compare; the rows for Close
        // therefore expect true.
        bool done = true;
        switch (c.action) {
        case Press: done = box.press(c.code); break;
        case Enter: done = box.pressEnter(); break;
        case Esc: done = box.pressEscape(); break;
        case Close: box.closeBox(); break;
        }
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(box.answer(), c.answer);
    }
}

TEST(MessageBox, KeysAndTheCloseBoxOfAShownBox)
{
    // sendEvent() delivers the key before it returns, so the answer can be checked on the next
    // line without running an event loop.
    auto key = [](QWidget* w, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    };
    {
        message_box box(QStringLiteral("Brisati?"), 276, QString());
        box.show();
        key(&box, Qt::Key_Return);
        EXPECT_EQ(box.answer(), 7);
        EXPECT_FALSE(box.isVisible());
    }
    {
        message_box box(QStringLiteral("Brisati?"), 4, QString());
        box.show();
        key(&box, Qt::Key_Escape);
        EXPECT_EQ(box.answer(), -1);
        EXPECT_TRUE(box.isVisible()) << "Esc without \"Odustani\" does nothing";
        // Closing is the way out of a row without "Odustani", and it leaves the answer at -1
        // rather than choosing a button.
        box.close();
        EXPECT_EQ(box.answer(), -1);
        EXPECT_FALSE(box.isVisible());
    }
    {
        message_box box(QStringLiteral("Ponoviti?"), 3, QString());
        box.show();
        key(&box, Qt::Key_Escape);
        EXPECT_EQ(box.answer(), 2);
    }
}

TEST(MessageBox, MessageTitleAndTypeAsMessagebox2TakesThem)
{
    // 300 characters exceed the 254 that are shown by default; -1 as the last argument lifts the
    // cut.
    const QString longText(300, u'x');
    message_box cut(longText, 0, QStringLiteral("Naslov"));
    EXPECT_EQ(cut.shownMessage(), longText.left(254));
    EXPECT_EQ(cut.windowTitle(), QStringLiteral("Naslov"));
    message_box whole(longText, 0, QString(), nullptr, -1);
    EXPECT_EQ(whole.shownMessage(), longText);

    // An empty message hides its label but still leaves a box that can be answered.
    message_box empty(QString(), 0, QString());
    EXPECT_TRUE(empty.findChild<QWidget*>(QStringLiteral("MessageText"))->isHidden());
    EXPECT_EQ(captions(empty), QStringList{QStringLiteral("U redu")});

    // Values are shown in local form, with a decimal comma and day first. A type must be numeric:
    // 276.9 is cut to 276, not rounded, and the text "276" counts as 0, as an empty value does. A
    // title that is not text becomes empty.
    EXPECT_EQ(message_box::messageOf(Value()), QString());
    EXPECT_EQ(message_box::messageOf(Value(*Decimal::parse(u"12.5"))), QStringLiteral("12,5"));
    EXPECT_EQ(message_box::messageOf(Value(QDate(2024, 3, 15))), QStringLiteral("15.03.2024"));
    EXPECT_EQ(message_box::messageOf(Value(true)), QStringLiteral(".T."));
    EXPECT_EQ(message_box::typeOf(Value(276)), 276);
    EXPECT_EQ(message_box::typeOf(Value(*Decimal::parse(u"276.9"))), 276);
    EXPECT_EQ(message_box::typeOf(Value(QStringLiteral("276"))), 0);
    EXPECT_EQ(message_box::typeOf(Value()), 0);
    EXPECT_EQ(message_box::titleOf(Value(5)), QString());
    EXPECT_EQ(message_box::titleOf(Value(QStringLiteral("Pozor"))), QStringLiteral("Pozor"));
}

namespace {

// Answers the next modal message box by its code, after noting what it shows.
struct Answerer {
    int code;
    QStringList captions;
    QString title;
    QString message;
    // Must be called before the blocking call, because afterwards nothing in the test runs until
    // the box is answered. The second timer keeps a pointer to this object, which therefore has to
    // live until that call returns.
    void arm()
    {
        // a box that nobody answered would hold the test forever
        QTimer::singleShot(10000, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<message_box*>(w); b && b->isVisible())
                    b->closeBox();
        });
        // A zero timer fires only once an event loop runs, here that of the modal box, so the box
        // already exists.
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<message_box*>(QApplication::activeModalWidget());
            // Falls back to a visible box among the top-level widgets when the active modal widget
            // is none or of another type.
            if (!box) {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* b = qobject_cast<message_box*>(w); b && b->isVisible())
                        box = b;
            }
            ASSERT_NE(box, nullptr);
            // The member captions hides the function of the same name, hence the leading "::".
            // Everything is read before press(), which ends the modal call.
            captions = ::captions(*box);
            title = box->windowTitle();
            message = box->shownMessage();
            box->press(code);
        });
    }
};

} // namespace

TEST(MessageBox, Messagebox2AndTheSinkShowModalBoxes)
{
    Answerer a{7, {}, {}, {}};
    a.arm();
    EXPECT_EQ(message_box::messagebox2(QStringLiteral("Brisati zapis?"), 276, Value(), 5), 7);
    EXPECT_EQ(a.captions, QStringList({"Da", "Ne"}));
    EXPECT_EQ(a.title, QString());

    framework::MessageBoxSink sink;
    Answerer b{1, {}, {}, {}};
    b.arm();
    // The sink gives an error a fixed title and a single "U redu", so code 1 answers it.
    sink.error(QStringLiteral("This system needs improvement"));
    EXPECT_EQ(b.title, QStringLiteral("Helpful User Message Warning!"));
    EXPECT_EQ(b.captions, QStringList{QStringLiteral("U redu")});
    EXPECT_EQ(b.message, QStringLiteral("This system needs improvement"));

    Answerer c{2, {}, {}, {}};
    c.arm();
    EXPECT_EQ(sink.messageBox(QStringLiteral("Nastaviti?"), 1, QStringLiteral("Upit")), 2);
    EXPECT_EQ(c.title, QStringLiteral("Upit"));
    EXPECT_TRUE(sink.entries().isEmpty()) << "the shown boxes are not recorded";
}

// A wait window is recorded by the default sink and shown by the program's sink as
// a notice that takes no focus: without a wait the caller goes on at once and the
// next key takes the notice away; with one the caller waits, a key ends it early.
TEST(MessageBox, WaitWindowsAreRecordedOrShownWithoutTakingTheFocus)
{
    framework::MessageSink recording;
    recording.waitwindow(QStringLiteral("Invalid Time Entered"));
    recording.waitwindow(QStringLiteral("Obrada..."), 2);
    ASSERT_EQ(recording.entries().size(), 2);
    EXPECT_TRUE(recording.entries()[0].isWait);
    EXPECT_FALSE(recording.entries()[0].isError);
    EXPECT_EQ(recording.entries()[0].text, "Invalid Time Entered");
    EXPECT_EQ(recording.entries()[0].seconds, 0);
    EXPECT_EQ(recording.entries()[1].seconds, 2);

    QWidget window;
    window.resize(300, 200);
    auto* edit = new QLineEdit(&window);
    window.show();
    // A field has the focus only while its window is the active one, so the window is shown and
    // activated before setFocus().
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    framework::MessageBoxSink sink(&window);
    sink.waitwindow(QStringLiteral("Invalid Time Entered"), 0);
    framework::WaitWindow* shown = framework::WaitWindow::shown();
    ASSERT_NE(shown, nullptr) << "shown, and the caller went on";
    EXPECT_EQ(shown->text(), "Invalid Time Entered");
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(sink.entries().isEmpty());
    QTest::keyClick(edit, Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_EQ(framework::WaitWindow::shown(), nullptr) << "the next key takes it away";
    EXPECT_EQ(edit->text(), "a") << "and still goes where it was meant";

    QElapsedTimer waited;
    waited.start();
    // The key has to come from a timer, because waitwindow() with 5 seconds does not return until
    // the wait ends. The lower bound of 90 ms leaves some slack below the 100 ms of the timer; the
    // upper one lies well under the full wait.
    QTimer::singleShot(100, edit, [edit] { QTest::keyClick(edit, Qt::Key_B); });
    sink.waitwindow(QStringLiteral("Obrada..."), 5);
    EXPECT_LT(waited.elapsed(), 3000) << "a key ends the wait early";
    EXPECT_GE(waited.elapsed(), 90);
    QCoreApplication::processEvents();
    EXPECT_EQ(framework::WaitWindow::shown(), nullptr);
}
