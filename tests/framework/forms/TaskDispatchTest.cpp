// Task dispatch of the standard forms: the browse, data and item forms of a form
// set and the stand-alone form, the delete question, the key map with its
// modifier rules, and the task buttons.

#include "tests/framework/FormSetFixture.h"
#include "framework/forms/FormKeyMap.h"
#include "framework/forms/FormTaskDispatcher.h"
#include "framework/forms/SearchPopupFactory.h"
#include "framework/controls/xcmdstddisableedit.h"
#include "framework/controls/xcmdstddisablesave.h"
#include "framework/controls/xcmdstdexit.h"
#include "framework/lookup/xfrmsrch.h"
#include "framework/controls/xgrd.h"
#include "framework/binding/xtxtbase.h"

#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>

using namespace platform;
using namespace framework;
using namespace formsettest;

namespace {

// A form set with an item browse form and an item data form over STAVKA.
class ItemFormSet : public TestFormSet {
protected:
    // The base call comes first so that frmBrowse and frmData exist before the item pair is added.
    // Giving both new forms the data source STAVKA makes their tasks act on the items and leaves
    // the header rows alone, as the item rows of the dispatch table expect.
    void createforms() override
    {
        TestFormSet::createforms();
        addform(new xfrmstd, QStringLiteral("frmBrowse1"))->cdatasource = QStringLiteral("STAVKA");
        addform(new xfrmstd, QStringLiteral("frmdata1"))->cdatasource = QStringLiteral("STAVKA");
    }
};

// Answers the message boxes with a chosen code and records them.
class AnsweringSink : public MessageSink {
public:
    // The base sink still records the text, type and title, so a test can check the question as
    // well as steer its outcome. The returned code is whatever the test last put into answer.
    int messageBox(const QString& text, int type, const QString& title) override
    {
        MessageSink::messageBox(text, type, title);
        return answer;
    }
    // With the default 7 a delete question leaves the row in place; the delete test sets 6 to let
    // the deletion go through.
    int answer = 7;
};

// A box that also records the lookup requests of F5.
class LookupBox : public FakeBox {
public:
    using FakeBox::FakeBox;
    // Counting replaces the lookup itself, so a test can tell one request from two without a
    // picker opening.
    void openlookup() override { ++lookups; }
    int lookups = 0;
};

// Gives the key with its modifiers in portable text, for example "Ctrl+W" or "F9", so that the
// expected lists can be written as plain strings whatever the language of the desktop.
QString keyname(const QKeyEvent* e)
{
    return QKeySequence(e->keyCombination()).toString();
}

// A member form that counts the key presses its key handling sees.
class KeyCountingForm : public xfrmstd {
public:
    int keys = 0;

protected:
    // The count goes up before the base decides, so a key that the form looks at and leaves alone
    // counts too. That is why the F9 row of the preview test expects one run and an event that is
    // not accepted.
    bool keypress(QKeyEvent* e) override
    {
        ++keys;
        return xfrmstd::keypress(e);
    }
};

class KeyCountingFormSet : public TestFormSet {
protected:
    // The base version is not called: both standard names are given to counting forms instead. The
    // preview test casts the form it looks up to KeyCountingForm without a check, so a form of
    // another type added here would break that cast.
    void createforms() override
    {
        addform(new KeyCountingForm, QStringLiteral("frmBrowse"));
        addform(new KeyCountingForm, QStringLiteral("frmData"));
    }
};

// A container that records the keys that come up to it from its children.
class KeyPanel : public QWidget {
public:
    using QWidget::QWidget;
    QStringList got;

protected:
    // QWidget's own handler ignores the key, which lets Qt carry it on to the parent form. Without
    // that call the event would stay accepted here and the form would not get a key that the box
    // had left.
    void keyPressEvent(QKeyEvent* e) override
    {
        got << keyname(e);
        QWidget::keyPressEvent(e);
    }
};

// A data text box that records the keys it gets and its lookup requests.
class KeyBox : public xtxtbase {
public:
    using xtxtbase::xtxtbase;
    void openlookup() override { ++lookups; }
    QStringList got;
    int lookups = 0;

protected:
    // Recording happens on arrival, before the text box acts. A key that the form takes in its
    // preview does not get this far, so an empty list proves that the form came first.
    void keyPressEvent(QKeyEvent* e) override
    {
        got << keyname(e);
        xtxtbase::keyPressEvent(e);
    }
};

// A stand-alone form whose wrappers' hooks log and refuse, so no data is touched.
class LoggingForm : public xfrmstd {
public:
    // Each hook notes its name and returns false through note(), which the form takes as a
    // refusal. The log therefore shows which wrapper a task reached, while the work behind it does
    // not start.
    bool beforesave(const QString&) override { return note("save"); }
    bool AddBefore(const QString&) override { return note("add"); }
    bool beforedelete(const QString&) override { return note("delete"); }
    bool beforerevert(const QString&) override { return note("revert"); }
    bool BeforePrint(const QString& l) override { return note("print:" + l); }
    bool BeforeRefresh() override { return note("refresh"); }
    // The entry is written before the task runs, and the enabled state is read at that moment, so
    // "(form off)" tells that the caller had switched the form off beforehand. onTask then runs in
    // the middle of the call, where a test can look at a button's state; it is tested first
    // because calling an empty std::function throws.
    bool exectask(const QString& t, const xParameters& p = xParameters()) override
    {
        log << QStringLiteral("task:") + t + (isEnabled() ? QString() : QStringLiteral("(form off)"));
        if (onTask)
            onTask();
        return xfrmstd::exectask(t, p);
    }
    QStringList log;
    std::function<void()> onTask;

private:
    // The constant false lets a hook log and refuse in one expression.
    bool note(const QString& s)
    {
        log << s;
        return false;
    }
};

class TaskDispatchTest : public FormSetTest {
protected:
    // The members are built before this body runs, so the address handed to the context is that of
    // a finished sink. From here on message boxes are answered by answers.
    TaskDispatchTest() { ctxSink(); }
    void ctxSink() { FrameworkContext::instance().setSink(&answers); }

    // Names come in the order of the form set's own list, not in the order of showing. Expected
    // lists have to follow it, so frmBrowse stands before frmData.
    static QStringList shown(const xfrmsetdatastd& fs)
    {
        QStringList out;
        for (xfrmstd* f : fs.forms())
            if (f->visible())
                out << f->objectName();
        return out;
    }
    // Collects the forms marked as holding unsaved changes, in the same order as shown().
    static QStringList updatedforms(const xfrmsetdatastd& fs)
    {
        QStringList out;
        for (xfrmstd* f : fs.forms())
            if (f->lupdated())
                out << f->objectName();
        return out;
    }
    // Reads the data source's mode as a number. In these tests it is 0 while browsing and 2 while
    // a new row is being added.
    static int mode(xfrmsetdatastd& fs, const QString& alias)
    {
        return fs.getdatasourceprop(alias, QStringLiteral("NDATAMANMODE")).number().toInt64();
    }
    // Tells whether the data source may move to another row; it is off while a new row is pending,
    // so that the pointer cannot leave that row.
    static bool nav(xfrmsetdatastd& fs, const QString& alias)
    {
        return fs.getdatasourceprop(alias, QStringLiteral("LCANNAVIGATE")).logical();
    }
    // "form:TASK" runs a task, "+form" shows and "-form" hides a form.
    static void run(xfrmsetdatastd& fs, const QString& step)
    {
        // The sign picks the branch and is then tested again to give the new state: "+frmBrowse1"
        // passes true and "-frmBrowse" passes false. No task runs here, so a case can set up its
        // forms without side effects of a dispatch.
        if (step.startsWith(u'+') || step.startsWith(u'-')) {
            fs.form(step.mid(1))->setvisible(step.startsWith(u'+'));
            return;
        }
        // Splits at the first colon: in "frmBrowse:NEW" it is at 9, which gives the form
        // "frmBrowse" and the task "NEW". Nothing is trimmed, and the case "frmBrowse:NEW "
        // depends on that, as its blank must reach exectask.
        const int colon = step.indexOf(u':');
        fs.form(step.left(colon))->exectask(step.mid(colon + 1));
    }

    AnsweringSink answers;
};

// Every case opens its own form set, runs its preparing steps, arms a refusal if it has one, runs
// a single step and then compares mode, navigation, shown forms, change marks and header rows
// together. A task that does half its work is caught by one of these even if the others look
// right.
TEST_F(TaskDispatchTest, DispatchTableOfFormKindAndTask)
{
    seed({{"A", {"a1", "a2"}}, {"B", {"b1"}}});
    struct Case {
        const char* name;
        bool multi;
        const char* refuse;        // hook of the form set that refuses
        QStringList before;        // steps before the refusal is set up
        const char* step;
        const char* alias;
        int mode;
        bool nav;
        QStringList shown;
        QStringList updated;
        // This is a difference, not a total: 1 after NEW, still 1 once that row is saved, and 0
        // after REVERT has dropped it. Item cases expect 0 because their new row goes to STAVKA.
        int hdrRows;               // header rows added
    };
    // Mode and navigation go together in these rows: 2 with navigation off, 0 with it on. The
    // change marks do not follow the mode in the same way: a failed SAVE keeps frmData marked,
    // while a refused REVERT expects mode 2 and an extra row with no form marked.
    const Case cases[] = {
        {"NEW on the browse form adds and switches to adding", false, "", {}, "frmBrowse:NEW", "HDR", 2, false,
         {"frmData"}, {"frmData"}, 1},
        {"NEW in a multi-form set keeps the browse form beside", true, "", {}, "frmBrowse:NEW", "HDR", 2, false,
         {"frmBrowse", "frmData"}, {"frmData"}, 1},
        {"a refused NEW leaves the form as it was", false, "beforeadd", {}, "frmBrowse:NEW", "HDR", 0, true,
         {"frmBrowse"}, {}, 0},
        {"EDIT shows the data form, mode unchanged", false, "", {}, "frmBrowse:EDIT", "HDR", 0, true, {"frmData"}, {}, 0},
        {"names are matched exactly", false, "", {}, "frmBrowse:new", "HDR", 0, true, {"frmBrowse"}, {}, 0},
        {"a padded name does nothing", false, "", {}, "frmBrowse:NEW ", "HDR", 0, true, {"frmBrowse"}, {}, 0},
        {"SAVE on the browse form does nothing", false, "", {}, "frmBrowse:SAVE", "HDR", 0, true, {"frmBrowse"}, {}, 0},
        {"SAVE after NEW returns to browsing", false, "", {"frmBrowse:NEW"}, "frmData:SAVE", "HDR", 0, true,
         {"frmBrowse"}, {}, 1},
        {"SAVE in a multi-form set keeps the data form shown", true, "", {"frmBrowse:NEW"}, "frmData:SAVE", "HDR", 0,
         true, {"frmBrowse", "frmData"}, {}, 1},
        {"a failed SAVE stays in adding", false, "beforesave", {"frmBrowse:NEW"}, "frmData:SAVE", "HDR", 2, false,
         {"frmData"}, {"frmData"}, 1},
        {"REVERT after NEW drops the row", false, "", {"frmBrowse:NEW"}, "frmData:REVERT", "HDR", 0, true,
         {"frmBrowse"}, {}, 0},
        {"REVERT without a change returns to browsing", false, "", {"frmBrowse:EDIT"}, "frmData:REVERT", "HDR", 0, true,
         {"frmBrowse"}, {}, 0},
        {"a refused REVERT stays", false, "beforerevert", {"frmBrowse:NEW"}, "frmData:REVERT", "HDR", 2, false,
         {"frmData"}, {}, 1},
        {"NEW on the data form does nothing", false, "", {"frmBrowse:EDIT"}, "frmData:NEW", "HDR", 0, true,
         {"frmData"}, {}, 0},
        {"item NEW adds an item", false, "", {"-frmBrowse", "-frmdata1", "+frmBrowse1"}, "frmBrowse1:NEW", "STAVKA", 2, false,
         {"frmdata1"}, {"frmdata1"}, 0},
        {"a refused item NEW leaves the item browse", false, "beforeadd", {"-frmBrowse", "-frmdata1", "+frmBrowse1"},
         "frmBrowse1:NEW", "STAVKA", 0, true, {"frmBrowse1"}, {}, 0},
        {"item EDIT shows the item data form", false, "", {"-frmBrowse", "-frmdata1", "+frmBrowse1"}, "frmBrowse1:EDIT", "STAVKA",
         0, true, {"frmdata1"}, {}, 0},
        {"item EXIT shows the data form again", false, "", {"-frmBrowse", "-frmdata1", "+frmBrowse1"}, "frmBrowse1:EXIT", "STAVKA",
         0, true, {"frmData"}, {}, 0},
        {"moves do nothing on an item form", false, "", {"-frmBrowse", "-frmdata1", "+frmBrowse1"}, "frmBrowse1:MOVENEXT",
         "STAVKA", 0, true, {"frmBrowse1"}, {}, 0},
        {"item SAVE shows the item browse", false, "", {"-frmBrowse", "-frmdata1", "+frmBrowse1", "frmBrowse1:NEW"},
         "frmdata1:SAVE", "STAVKA", 0, true, {"frmBrowse1"}, {}, 0},
        {"a failed item SAVE keeps mode and lock", false, "beforesave", {"-frmBrowse", "-frmdata1", "+frmBrowse1", "frmBrowse1:NEW"},
         "frmdata1:SAVE", "STAVKA", 2, false, {"frmdata1"}, {"frmdata1"}, 0},
        {"a refused item REVERT keeps mode and lock", false, "beforerevert",
         {"-frmBrowse", "-frmdata1", "+frmBrowse1", "frmBrowse1:NEW"}, "frmdata1:REVERT", "STAVKA", 2, false, {"frmdata1"},
         {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* fs = open<ItemFormSet>();
        // Set after opening and before the first step, since NEW, EDIT and SAVE decide by it
        // whether the browse form is hidden or stays beside the data form.
        fs->lmultiform = c.multi;
        // Rows saved by earlier cases stay in the tables, because the seed runs once for the whole
        // table. Counting at the start of each case keeps the expectation free of the order of the
        // cases.
        const int rows = int(fs->hdr().count());
        for (const QString& s : c.before)
            run(*fs, s);
        // Armed only after the preparing steps. Were it set earlier, the NEW that prepares a
        // refused item NEW or a failed SAVE could be stopped as well, and the step under test
        // would start from the wrong state.
        if (*c.refuse)
            fs->refuse.insert(QString::fromLatin1(c.refuse));
        run(*fs, QString::fromLatin1(c.step));
        EXPECT_EQ(mode(*fs, QString::fromLatin1(c.alias)), c.mode);
        EXPECT_EQ(nav(*fs, QString::fromLatin1(c.alias)), c.nav);
        EXPECT_EQ(shown(*fs).join(u','), c.shown.join(u','));
        EXPECT_EQ(updatedforms(*fs).join(u','), c.updated.join(u','));
        EXPECT_EQ(int(fs->hdr().count()) - rows, c.hdrRows);
        // Only the multi-form NEW row gets here. In a set without multi-form the browse form is
        // hidden at this point, so its enabled state would say nothing of interest.
        if (c.multi && !c.updated.isEmpty()) {
            EXPECT_FALSE(fs->frmBrowse()->isEnabled()) << "siblings are off while the data form holds changes";
        }
        // A case may end in the middle of adding. The refusal goes first, then the change marks,
        // then the pending rows of header and items, so that release() finds nothing that holds it
        // back and the next case starts from stored rows.
        fs->refuse.clear();
        fs->frmData()->setlupdated(false);
        fs->form(QStringLiteral("frmdata1"))->setlupdated(false);
        fs->revertform(QStringLiteral("HDR\nSTAVKA"));
        fs->release();
    }
}

// Checks that a refused save leaves the form set in a state from which the same task can succeed:
// the new row and the mark on the caption survive the refusal, and the second SAVE needs no other
// step before it.
TEST_F(TaskDispatchTest, AFailedSaveCompletesOnceTheCauseIsGone)
{
    auto* fs = open();
    fs->frmBrowse()->exectask(QStringLiteral("NEW"));
    fs->refuse.insert(QStringLiteral("beforesave"));
    fs->frmData()->exectask(QStringLiteral("SAVE"));
    // The leading "* " on the caption is the user's sign of unsaved changes, so it has to outlast
    // the failed SAVE.
    EXPECT_EQ(fs->frmData()->caption().left(2), "* ");
    fs->refuse.clear();
    fs->frmData()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(shown(*fs), QStringList{"frmBrowse"});
    EXPECT_EQ(mode(*fs, QStringLiteral("HDR")), 0);
    // Reads the table and not the cursor, which shows that the row was really written. The tables
    // were not seeded here, so the new header is the single row.
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("broj")), QStringList{"NOVI"});
}

TEST_F(TaskDispatchTest, DeleteAsksAndOnlyYesDeletes)
{
    struct Case {
        int answer;
        QStringList left;
    };
    seed({{"A", {"a1"}}, {"B", {}}, {"C", {}}});
    // The cases share one set of rows and their order counts: 7 and -1 leave the three headers,
    // and 6 has to come last because it removes A, the row the browse form stands on when it
    // opens.
    const Case cases[] = {{7, {"A", "B", "C"}}, {-1, {"A", "B", "C"}}, {6, {"B", "C"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        auto* fs = open();
        // Without clearing, the questions of the earlier cases would still be listed and the size
        // check would fail from the second case on.
        answers.clear();
        answers.answer = c.answer;
        fs->frmBrowse()->exectask(QStringLiteral("DELETE"));
        ASSERT_EQ(answers.entries().size(), 1);
        EXPECT_EQ(answers.entries()[0].text, QStringLiteral("Želite obrisati podatak ?"));
        EXPECT_EQ(answers.entries()[0].type, 276);
        EXPECT_EQ(answers.entries()[0].title, QString());
        EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("broj"), QStringLiteral("broj")), c.left);
        // The seed holds one item, a1 under A, so the count is 0 only if deleting the header took
        // its items along.
        EXPECT_EQ(stored(QStringLiteral("stavka"), QStringLiteral("opis")).size(), c.answer == 6 ? 0 : 1);
        EXPECT_EQ(shown(*fs), QStringList{"frmBrowse"});
        EXPECT_EQ(mode(*fs, QStringLiteral("HDR")), 0);
        fs->release();
    }
}

TEST_F(TaskDispatchTest, ItemDeleteAsksNothing)
{
    seed({{"A", {"a1", "a2"}}});
    auto* fs = open<ItemFormSet>();
    // Yes is prepared so that an unwanted question would not block the deletion. The empty list of
    // entries is then the proof that none was asked, and the remaining a2 the proof that the
    // current item a1 went.
    answers.answer = 6;
    fs->form(QStringLiteral("frmBrowse1"))->exectask(QStringLiteral("DELETE"));
    EXPECT_TRUE(answers.entries().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("stavka"), QStringLiteral("opis"), QStringLiteral("parent")), QStringList{"a2"});
}

// A form set opened by a caller must hand over its result and remain usable, as it is only hidden
// in this mode, and yet end fully on EXIT.
TEST_F(TaskDispatchTest, ExitAndResultReturnOnTheBrowseForm)
{
    seed({{"A", {}}, {"B", {}}});
    FakeLookupCaller caller;
    auto* fs = open();
    fs->caller_id = &caller;
    caller.canProc = true;
    fs->afterretresmode = QStringLiteral("HIDE");
    // Goes from A to B before the result is returned. The later MOVEFIRST back to A then needs a
    // real move, which would fail if RETRESULT had left navigation off.
    fs->frmBrowse()->exectask(QStringLiteral("MOVENEXT"));
    fs->frmBrowse()->exectask(QStringLiteral("RETRESULT"));
    EXPECT_EQ(caller.taken, 1);
    EXPECT_TRUE(nav(*fs, QStringLiteral("HDR"))) << "navigation is on again after the return";
    fs->frmBrowse()->exectask(QStringLiteral("MOVELAST"));
    EXPECT_EQ(text(fs->hdr(), u"broj"), "B");
    fs->frmBrowse()->exectask(QStringLiteral("MOVEFIRST"));
    EXPECT_EQ(text(fs->hdr(), u"broj"), "A");

    fs->frmBrowse()->exectask(QStringLiteral("EXIT"));
    EXPECT_TRUE(fs->isreleased()) << "EXIT ends the form set, also one opened by a caller";
}

TEST_F(TaskDispatchTest, SearchOpensThePopupOnlyOverAFocusedGrid)
{
    seed({{"A", {}}});
    auto* fs = open();
    struct Made {
        QWidget* grid;
        xfrmsetdatastd* provider;
        int column;
    };
    QList<Made> made;
    // Stands in for the real popup: it records what the form passed and returns a bare object,
    // which the form then keeps in oSearchObject. The lambda refers to the local list made, so it
    // must not stay installed after this test.
    SearchPopupFactory::setMaker([&](QWidget* g, xfrmsetdatastd* p, int col) -> QObject* {
        made.append({g, p, col});
        return new QObject;
    });
    xfrmstd* b = fs->frmBrowse();
    auto* box = new FakeBox(b);
    auto* grid = new xgrd(b);
    grid->setObjectName(QStringLiteral("browsegrid"));
    // The grid already exists on the form at this point. Having one is not enough for SEARCH; it
    // has to be the control with the focus.
    box->setFocus();
    b->exectask(QStringLiteral("SEARCH"));
    EXPECT_TRUE(made.isEmpty()) << "a box has the focus";
    grid->setFocus();
    b->exectask(QStringLiteral("SEARCH"));
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].grid, grid);
    EXPECT_EQ(made[0].provider, fs);
    // A QPointer turns null when its object is destroyed, so the check after flush() shows that
    // the first popup was deleted and not merely let go.
    QPointer<QObject> first = b->oSearchObject;
    ASSERT_TRUE(first);
    b->exectask(QStringLiteral("SEARCH"));
    flush();
    EXPECT_FALSE(first) << "a new popup replaces the one before";
    EXPECT_TRUE(b->oSearchObject);
    // the framework's own popup again
    SearchPopupFactory::setMaker({});
    // The maker is held by the factory for the whole process, so the real popup is put back for
    // the tests that run later.
    xfrmsrch::install();
}

// Without a form set the form's own wrappers do the work. SAVE, NEW, DELETE and REVERT each log a
// hook after the task; EDIT, MOVENEXT and RETRESULT log the task alone, which shows that they
// touch nothing here.
TEST_F(TaskDispatchTest, StandAloneFormCallsItsWrappersAndCloses)
{
    auto* f = new LoggingForm;
    for (const char* t : {"SAVE", "NEW", "DELETE", "REVERT", "EDIT", "MOVENEXT", "RETRESULT"})
        f->exectask(QString::fromLatin1(t));
    EXPECT_EQ(f->log, (QStringList{"task:SAVE", "save", "task:NEW", "add", "task:DELETE", "delete", "task:REVERT",
                                   "revert", "task:EDIT", "task:MOVENEXT", "task:RETRESULT"}));
    EXPECT_TRUE(answers.entries().isEmpty()) << "DELETE without a question";
    f->setlupdated(true);
    f->exectask(QStringLiteral("EXIT"));
    EXPECT_FALSE(f->isreleased()) << "unsaved changes refuse the close";
    f->setlupdated(false);
    f->exectask(QStringLiteral("EXIT"));
    // The form is still readable after EXIT because its deletion is put off until events are
    // handled; flush() then carries it out, and f must not be used after that.
    EXPECT_TRUE(f->isreleased());
    flush();
}

// --- keys ---------------------------------------------------------------------

TEST_F(TaskDispatchTest, KeyTableWithItsModifierRules)
{
    using K = FormKeyMap;
    using A = K::Action;
    // A context describes the situation of a key press in plain flags, so the map can be tested
    // without forms or focus. A new one stands for key preview on and no control focused; the
    // variants below change just what they need.
    K::Context browse;
    browse.kind = K::FormKind::Browse;
    K::Context data;
    data.kind = K::FormKind::Data;
    K::Context other;
    K::Context browseGridCaller = browse;
    // The focus flags have to agree with each other: once a control has the focus, focusNone is
    // cleared, and a browse grid sets both the general grid flag and its own.
    browseGridCaller.focusNone = false;
    browseGridCaller.focusGrid = browseGridCaller.focusBrowseGrid = true;
    browseGridCaller.hasCaller = true;
    K::Context browseGrid = browseGridCaller;
    browseGrid.hasCaller = false;
    K::Context shipments = browse;
    shipments.statusKeys = true;
    K::Context dataNoPreviewFocused = data;
    // This context and dataNoPreview differ in the focus alone. Together they show that a form
    // without preview takes Ctrl+W only when no control is there to have it first.
    dataNoPreviewFocused.keyPreview = false;
    dataNoPreviewFocused.focusNone = false;
    K::Context dataNoPreview = data;
    dataNoPreview.keyPreview = false;
    K::Context dataGrid = data;
    dataGrid.focusNone = false;
    dataGrid.focusGrid = true;
    K::Context searchbox = browse;
    searchbox.focusNone = false;
    searchbox.focusSearchbox = true;

    const auto T = [](const char* t) { return A{A::Task, QString::fromLatin1(t)}; };
    // An action left at its defaults means that the key is not the form's and goes on its normal
    // way.
    const A none{};
    const Qt::KeyboardModifiers no = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier,
                                alt = Qt::AltModifier;
    struct Case {
        const char* name;
        K::Context c;
        int key;
        Qt::KeyboardModifiers m;
        A action;
    };
    const Case cases[] = {
        {"Enter on browsegrid with a caller", browseGridCaller, Qt::Key_Return, no, T("RETRESULT")},
        {"keypad Enter too", browseGridCaller, Qt::Key_Enter, Qt::KeypadModifier, T("RETRESULT")},
        {"Enter without a caller", browseGrid, Qt::Key_Return, no, none},
        {"Enter without the grid", browse, Qt::Key_Return, no, none},
        {"Ctrl+I", browse, Qt::Key_I, ctrl, T("EDIT")},
        {"Ctrl+Shift+I", browse, Qt::Key_I, ctrl | shift, none},
        {"Ctrl+N", browse, Qt::Key_N, ctrl, T("NEW")},
        {"Ctrl+Alt+N", browse, Qt::Key_N, ctrl | alt, none},
        {"Ctrl+B", browse, Qt::Key_B, ctrl, T("DELETE")},
        {"Ctrl+N on a shipment browser", shipments, Qt::Key_N, ctrl, none},
        {"Ctrl+B on a shipment browser", shipments, Qt::Key_B, ctrl, none},
        {"Space on a shipment browser", shipments, Qt::Key_Space, shift | ctrl, T("SETSTATUS")},
        {"Space elsewhere", browse, Qt::Key_Space, no, none},
        {"Ctrl+N on a data form", data, Qt::Key_N, ctrl, none},
        {"Esc on a browse form", browse, Qt::Key_Escape, no, T("EXIT")},
        {"Shift+Esc on a browse form", browse, Qt::Key_Escape, shift | alt, T("EXIT")},
        {"Ctrl+W on a data form", data, Qt::Key_W, ctrl, T("SAVE")},
        {"Ctrl+W on a browse form", browse, Qt::Key_W, ctrl, none},
        {"Esc on a data form", data, Qt::Key_Escape, no, T("REVERT")},
        {"Ctrl+Esc on a data form", data, Qt::Key_Escape, ctrl, none},
        {"without key preview, focused: Ctrl+W", dataNoPreviewFocused, Qt::Key_W, ctrl, none},
        {"without key preview, focused: Esc", dataNoPreviewFocused, Qt::Key_Escape, no, none},
        {"without key preview, no focus: Ctrl+W", dataNoPreview, Qt::Key_W, ctrl, T("SAVE")},
        {"F2", other, Qt::Key_F2, no, A{A::Print, {}}},
        {"Shift+F2", other, Qt::Key_F2, shift, none},
        {"F4", data, Qt::Key_F4, no, A{A::ReadTemplate, {}}},
        {"F5", data, Qt::Key_F5, no, A{A::Lookup, {}}},
        {"Alt+F5", data, Qt::Key_F5, alt, none},
        {"F7 over a grid", dataGrid, Qt::Key_F7, no, T("SEARCH")},
        {"F7 without a grid", browse, Qt::Key_F7, no, none},
        {"F8", other, Qt::Key_F8, no, T("FINDNEXT")},
        {"Ctrl+F8", other, Qt::Key_F8, ctrl, none},
        {"F3", browse, Qt::Key_F3, no, none},
        {"F9", browse, Qt::Key_F9, no, none},
        {"Esc in searchbox", searchbox, Qt::Key_Escape, no, A{A::HideSearchbox, {}}},
        {"Ctrl+I on a stand-alone form", other, Qt::Key_I, ctrl, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const A got = K::map(c.c, c.key, c.m);
        EXPECT_EQ(got.kind, c.action.kind);
        EXPECT_EQ(got.task, c.action.task);
    }
}

TEST_F(TaskDispatchTest, KeysReachTheFormsTasks)
{
    seed({{"A", {}}, {"B", {}}});
    auto* fs = open<ItemFormSet>();
    EXPECT_EQ(FormKeyMap::kindof(*fs->frmBrowse()), FormKeyMap::FormKind::Browse);
    EXPECT_EQ(FormKeyMap::kindof(*fs->form(QStringLiteral("frmBrowse1"))), FormKeyMap::FormKind::Browse);
    EXPECT_EQ(FormKeyMap::kindof(*fs->form(QStringLiteral("frmdata1"))), FormKeyMap::FormKind::Data);

    // Sends the key straight to the form and waits for the handling to end. The result tells
    // whether the key was taken, since an event that nobody wants comes back ignored.
    const auto press = [](xfrmstd* f, int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, key, m);
        QCoreApplication::sendEvent(f, &e);
        return e.isAccepted();
    };
    EXPECT_TRUE(press(fs->frmBrowse(), Qt::Key_N, Qt::ControlModifier));
    EXPECT_EQ(shown(*fs), QStringList{"frmData"});
    auto* box = new LookupBox(fs->frmData());
    box->setFocus();
    EXPECT_TRUE(press(fs->frmData(), Qt::Key_F5));
    EXPECT_EQ(box->lookups, 1);
    // Shift+F5 has no action, so the event comes back unaccepted and the count stays at 1.
    EXPECT_FALSE(press(fs->frmData(), Qt::Key_F5, Qt::ShiftModifier));
    EXPECT_EQ(box->lookups, 1);
    EXPECT_TRUE(press(fs->frmData(), Qt::Key_W, Qt::ControlModifier));
    EXPECT_EQ(shown(*fs), QStringList{"frmBrowse"});
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("broj"), QStringLiteral("broj")),
              (QStringList{"A", "B", "NOVI"}));

    // Emptied so that the print hook found below belongs to F2 and not to an earlier step.
    fs->log.clear();
    EXPECT_TRUE(press(fs->frmBrowse(), Qt::Key_F2));
    EXPECT_TRUE(fs->log.contains(QStringLiteral("beforeprint:DEFAULT"))) << fs->log.join(u',').toStdString();

    EXPECT_TRUE(press(fs->frmBrowse(), Qt::Key_Escape, Qt::ShiftModifier));
    EXPECT_TRUE(fs->isreleased());
}

TEST_F(TaskDispatchTest, KeyPreviewGivesTheFormItsKeysBeforeTheControl)
{
    seed({{"A", {}}});
    enum Where { Box, DisabledBox, Dialog };
    struct Case {
        const char* name;
        const char* form;
        bool preview;
        bool focused;
        Where where;
        int key;
        Qt::KeyboardModifiers m;
        const char* text;
        QStringList shown;      // member forms shown afterwards
        QStringList boxGot;     // keys the box received
        QStringList panelGot;   // keys that came up from the box to its container
        int formKeys;           // runs of the form's key handling
        int lookups;
        QString boxText;
        bool accepted;
    };
    const Qt::KeyboardModifiers no = Qt::NoModifier, ctrl = Qt::ControlModifier;
    const QStringList browse{"frmBrowse"}, data{"frmData"}, none;
    // Trace of F9 with preview: the form looks first and leaves it, the box gets it, then the
    // panel, and when it comes back up the form does not handle it again, so formKeys is 1.
    // Without preview Ctrl+W goes box, panel, form; the form sees it once and still does not save,
    // because the box has the focus.
    const Case cases[] = {
        {"Ctrl+W in a box of the data form saves", "frmData", true, false, Box, Qt::Key_W, ctrl, "", browse, none, none, 1, 0, "", true},
        {"Esc reverts", "frmData", true, true, Box, Qt::Key_Escape, no, "", browse, none, none, 1, 0, "", true},
        {"F5 asks the box for its lookup once", "frmData", true, false, Box, Qt::Key_F5, no, "", data, none, none, 1, 1, "", true},
        {"F4 is the form's", "frmData", true, false, Box, Qt::Key_F4, no, "", data, none, none, 1, 0, "", true},
        {"a plain character is typed", "frmData", true, false, Box, Qt::Key_A, no, "a", data, {"A"}, none, 1, 0, "a", true},
        {"a key nobody takes goes up once", "frmData", true, false, Box, Qt::Key_F9, no, "", data, {"F9"}, {"F9"}, 1, 0, "", false},
        {"Ctrl+N in a box of the browse form adds", "frmBrowse", true, false, Box, Qt::Key_N, ctrl, "", data, none, none, 1, 0, "", true},
        {"Esc on the browse form exits", "frmBrowse", true, true, Box, Qt::Key_Escape, no, "", none, none, none, 1, 0, "", true},
        {"a disabled form sees nothing", "frmBrowse", true, false, DisabledBox, Qt::Key_N, ctrl, "", browse, none, none, 0, 0, "", true},
        {"a dialog on the form keeps its keys", "frmData", true, false, Dialog, Qt::Key_W, ctrl, "", data, none, none, 0, 0, "", false},
        {"without preview the box has Ctrl+W first", "frmData", false, true, Box, Qt::Key_W, ctrl, "", data, {"Ctrl+W"}, {"Ctrl+W"}, 1, 0, "", false},
        {"without preview the box answers F5 itself", "frmData", false, true, Box, Qt::Key_F5, no, "", data, {"F5"}, none, 0, 1, "", true},
        {"without preview a character is typed", "frmData", false, true, Box, Qt::Key_A, no, "a", data, {"A"}, none, 0, 0, "a", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* fs = open<KeyCountingFormSet>();
        // EDIT brings up the data form without adding a row, so saving or reverting from it leaves
        // the seeded data as it was.
        if (QString::fromLatin1(c.form) == u"frmData")
            fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
        auto* form = static_cast<KeyCountingForm*>(fs->form(QString::fromLatin1(c.form)));
        form->keypreview = c.preview;
        // The nesting gives a key the path box, panel, form, and the panel in between shows
        // whether the box let it go. The dialog is a window of its own, so a key in its line edit
        // stops there and does not climb to the form.
        auto* panel = new KeyPanel(form);
        auto* box = new KeyBox(panel);
        auto* dialog = new QDialog(form);
        auto* dialogBox = new QLineEdit(dialog);
        if (c.focused)
            box->setFocus();
        // Disabling the form disables the box inside it, so neither gets the key. The event still
        // reads as accepted in that row because a Qt event starts out that way and nobody ignored
        // it; the zero count is the telling value.
        if (c.where == DisabledBox)
            form->setEnabled(false);

        // The text is given as well as the key because a line edit inserts the event's text: Key_A
        // with an empty text would type nothing.
        QKeyEvent e(QEvent::KeyPress, c.key, c.m, QString::fromLatin1(c.text));
        QCoreApplication::sendEvent(c.where == Dialog ? static_cast<QWidget*>(dialogBox) : box, &e);

        EXPECT_EQ(shown(*fs), c.shown);
        EXPECT_EQ(box->got, c.boxGot);
        EXPECT_EQ(panel->got, c.panelGot);
        EXPECT_EQ(form->keys, c.formKeys);
        EXPECT_EQ(box->lookups, c.lookups);
        EXPECT_EQ(box->text(), c.boxText);
        EXPECT_EQ(e.isAccepted(), c.accepted);
        if (c.where == DisabledBox)
            form->setEnabled(true);
        fs->frmData()->setlupdated(false);
        fs->revertform(QStringLiteral("HDR"));
        // In the row where Esc exits the browse form, the set has already been released by the
        // key. It stays valid for these calls because its objects go only in flush(), which also
        // clears them away before the next case.
        fs->release();
        flush();
    }
}

// --- task buttons ---------------------------------------------------------------

TEST_F(TaskDispatchTest, TaskButtonsSendTheirTaskDisabledWhileItRuns)
{
    auto* f = new LoggingForm;
    auto* save = new xcmdstddisablesave(f);
    auto* edit = new xcmdstddisableedit(f);
    auto* exit = new xcmdstdexit(f);
    EXPECT_EQ(save->text(), "&Spremi");
    EXPECT_EQ(edit->text(), "Izmjena");
    EXPECT_EQ(exit->text(), "Izlaz");
    EXPECT_EQ(exit->toolTip(), "Zatvori aktivnu Formu");

    bool saveOnDuringTask = true;
    // Looks at the button from inside exectask. Before and after the click the button is enabled,
    // so its state during the task can be seen from here alone.
    f->onTask = [&] { saveOnDuringTask = save->isEnabled(); };
    save->click();
    EXPECT_FALSE(saveOnDuringTask) << "no second click while the task runs";
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(f->log, (QStringList{"task:SAVE", "save"}));

    f->log.clear();
    f->onTask = {};
    edit->click();
    // The suffix comes from LoggingForm::exectask, which read the enabled state when the button
    // called it. EDIT switches off the whole form, where SAVE switches off just its button.
    EXPECT_EQ(f->log, QStringList{"task:EDIT(form off)"}) << "the whole form is off during EDIT";
    EXPECT_TRUE(f->isEnabled());
    EXPECT_TRUE(edit->isEnabled());

    f->log.clear();
    f->setEnabled(false);
    // Calls the handler directly, because click() on a disabled button returns at once and would
    // not reach the handler's own check of the form.
    EXPECT_FALSE(edit->onclick());
    EXPECT_TRUE(f->log.isEmpty()) << "no EDIT from a disabled form";
    f->setEnabled(true);

    // The button belongs to the form it closes. The log can still be read after the click, and g
    // turns null only in flush(), so the button is not destroyed while its own click is running.
    QPointer<LoggingForm> g(f);
    exit->click();
    EXPECT_EQ(f->log, QStringList{"task:EXIT"});
    EXPECT_TRUE(f->isreleased());
    flush();
    EXPECT_FALSE(g);
}

} // namespace
