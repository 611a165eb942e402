// The navigation toolbar against the active window: which button sends which task
// to which form, the focused box validated first, the refresh after the moves, and
// the focus never taken.

#include "tests/framework/FormSetFixture.h"
#include "framework/controls/xtbrbuttstd.h"
#include "framework/controls/xtbrstdmanagednav.h"

#include <QMainWindow>

using namespace platform;
using namespace framework;
using namespace formsettest;

namespace {

// An active window that records what reaches it.
class RecordingForm : public xfrmstd {
public:
    // Notes the task and reports success without carrying it out, so the log shows just what the
    // toolbar sent.
    bool exectask(const QString& t, const xParameters& = xParameters()) override
    {
        log << QStringLiteral("task:") + t;
        return true;
    }
    // A refresh passes through this hook, which makes it visible in the log behind the task that
    // caused it.
    bool BeforeRefresh() override
    {
        log << QStringLiteral("refresh");
        return true;
    }
    QStringList log;
};

class NavigationToolbarTest : public FormSetTest {};

// One log collects the box's check, the task and the refresh, so their order can be compared as a
// single text.
TEST_F(NavigationToolbarTest, EachButtonSendsItsTaskToTheActiveWindow)
{
    QMainWindow main;
    auto* bar = new xtbrstdmanagednav(&main);
    EXPECT_EQ(bar->windowTitle(), "Navigation");
    EXPECT_EQ(main.toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);

    auto* form = new RecordingForm;
    // The box writes into the form's own log, which is what makes the order of check and task
    // visible.
    auto* box = new FakeBox(form, &form->log);
    // The toolbar looks for its target at the moment of the click, so the form must be active
    // before any button is pressed.
    form->setvisible(true);   // the active window
    box->setFocus();

    struct Case {
        const char* button;
        const char* tooltip;
        QStringList log;   // what reaches the form, with the box edited
    };
    // The buttons that edit, add, save, undo or delete have the focused box checked first.
    // Searching, moving, setting the status and importing send their task without that check.
    const Case cases[] = {
        {"Xtbrbuttstd1", "Ispravak", {"check:box", "task:EDIT"}},
        {"cmdAdd", "Novi", {"check:box", "task:NEW"}},
        {"cmdSave", "", {"check:box", "task:SAVE"}},
        {"cmdUndo", "", {"check:box", "task:REVERT"}},
        {"cmdDelete", "Brisanje", {"check:box", "task:DELETE"}},
        {"cmdFind", "", {"task:SEARCH"}},
        {"Xtbrbuttstd3", "Prvi", {"task:MOVEFIRST"}},
        {"cmdBack", "", {"task:MOVEPREV", "refresh"}},
        {"cmdNext", "", {"task:MOVENEXT", "refresh"}},
        {"Xtbrbuttstd2", "Zadnji", {"task:MOVELAST", "refresh"}},
        {"cmdSetStatus", "Postavi status", {"task:SETSTATUS"}},
        {"cmdImport", "Učitaj podatke", {"task:IMPORTDATA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        xtbrbuttstd* b = bar->button(QString::fromLatin1(c.button));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.tooltip));
        // A button that took the focus would make the box lose it before the toolbar could check
        // it.
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << "the focused box stays focused";
        EXPECT_TRUE(b->isEnabled());
        form->log.clear();
        // The box is marked as edited again for every button, so one round does not depend on what
        // the previous one left.
        box->updated = true;
        b->click();
        EXPECT_EQ(form->log.join(u','), c.log.join(u','));
        EXPECT_EQ(form->focusWidget(), box);
    }

    form->log.clear();
    box->updated = false;
    bar->button(QStringLiteral("cmdSave"))->click();
    EXPECT_EQ(form->log.join(u','), "task:SAVE") << "a box without typing is not checked";

    form->log.clear();
    box->updated = true;
    // A refused value turns the box red but does not stop the task.
    box->accept = false;
    bar->button(QStringLiteral("cmdSave"))->click();
    EXPECT_EQ(form->log.join(u','), "check:box,task:SAVE") << "the task goes whatever the check says";
    EXPECT_EQ(box->color, QColor(Qt::red));

    // Hiding the form leaves no active window, so sending a task returns false and nothing is
    // logged.
    form->setvisible(false);
    form->log.clear();
    EXPECT_FALSE(bar->sendtask(QStringLiteral("SAVE"), true, false)) << "no active window";
    EXPECT_TRUE(form->log.isEmpty());
    // The form has no parent here and is deleted by hand; the box goes with it as its child.
    delete form;
}

// Here the tasks run for real: the active form passes them on to its form set, and the target
// changes as the form set switches forms.
TEST_F(NavigationToolbarTest, TasksReachTheFormSetThroughItsActiveForm)
{
    seed({{"A", {}}, {"B", {}}, {"C", {}}});
    xtbrstdmanagednav bar;
    auto* fs = open();
    ASSERT_EQ(FrameworkContext::instance().activeForm(), fs->frmBrowse());

    bar.button(QStringLiteral("Xtbrbuttstd2"))->click();
    EXPECT_EQ(text(fs->hdr(), u"broj"), "C");
    // Adding brings the data form forward and sets mode 2, so the following clicks go to that
    // form.
    bar.button(QStringLiteral("cmdAdd"))->click();
    ASSERT_EQ(FrameworkContext::instance().activeForm(), fs->frmData());
    EXPECT_EQ(fs->getdatasourceprop(QStringLiteral("HDR"), QStringLiteral("NDATAMANMODE")), Value(2));

    // The data form answers only SAVE and REVERT.
    bar.button(QStringLiteral("cmdAdd"))->click();
    bar.button(QStringLiteral("Xtbrbuttstd3"))->click();
    // Three seeded rows and the new one. A second add would have made five, and a move to the
    // first row would show A.
    EXPECT_EQ(fs->hdr().count(), 4);
    EXPECT_EQ(text(fs->hdr(), u"broj"), "NOVI");

    // This box writes into the form set's log, so its check can be placed against the steps of the
    // save.
    auto* box = new FakeBox(fs->frmData(), &fs->log);
    box->setFocus();
    box->updated = true;
    fs->log.clear();
    bar.button(QStringLiteral("cmdSave"))->click();
    ASSERT_FALSE(fs->log.isEmpty());
    EXPECT_EQ(fs->log.first(), "check:box") << "the box is checked before the save starts";
    EXPECT_TRUE(fs->log.contains(QStringLiteral("beforesave:HDR")));
    // A successful save returns to the browse form.
    EXPECT_EQ(FrameworkContext::instance().activeForm(), fs->frmBrowse());
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("broj"), QStringLiteral("broj")),
              (QStringList{"A", "B", "C", "NOVI"}));
}

} // namespace
