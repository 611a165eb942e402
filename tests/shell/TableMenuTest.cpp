// The menu bar built from the rows of `menuitems`: the passes that place the rows,
// the rows read by application id, and the bar shown on the main window with its
// disabling conditions evaluated as a popup opens and its dashboard actions.

#include "framework/forms/FormSetRegistry.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmsetdatastd.h"
#include "shell/MainWindow.h"
#include "shell/setmenu_toremove.h"
#include "tests/shell/ShellTestUsers.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

using shell::setmenu_toremove;

namespace {

using Row = setmenu_toremove::Row;

// Builds one `menuitems` row in memory. `done` keeps its default here, so a test that wants a row
// counted as already placed has to set it on the result.
Row row(const char* type, const char* parent, const char* id, const char* prompt, const char* code = "")
{
    Row r;
    r.type = QString::fromLatin1(type);
    r.parentId = QString::fromLatin1(parent);
    r.objId = QString::fromLatin1(id);
    // Read as UTF-8 because prompts carry letters such as the ć of "Pomoć"; the kinds, ids and
    // commands used here are plain ASCII.
    r.prompt = QString::fromUtf8(prompt);
    r.code = QString::fromLatin1(code);
    return r;
}
// A menu name row. Pads carry no parent, so the menu they land in depends on which of these rows
// came before them; moving this row changes the expected tree.
Row mn(const char* id) { return row("MN", "", id, ""); }
Row pa(const char* id, const char* prompt) { return row("PA", "", id, prompt); }
// A bar that opens a sub-popup: `parent` is the popup it sits in, `id` the popup it opens. The
// kind is written in lower case, unlike the others, and the expected trees still hold these rows,
// so kinds have to match regardless of case.
Row po(const char* parent, const char* id, const char* prompt) { return row("po", parent, id, prompt); }
// An ordinary bar has no id, since no other row hangs below it; `parent` must equal the id of a
// pad or of a sub-popup row for it to be placed.
Row ba(const char* parent, const char* prompt, const char* code = "", const char* key = "", const char* keyText = "")
{
    Row r = row("BA", parent, "", prompt, code);
    r.keyLabel = QString::fromLatin1(key);
    r.keyText = QString::fromUtf8(keyText);
    return r;
}

// The tree as lines: the shown bar, its pads, their bars indented, sub-popups below.
void describe(const setmenu_toremove::Tree& t, const QString& popup, int depth, QStringList& out)
{
    // A popup that was never defined adds no lines. The depth limit ends the recursion if a popup
    // leads back to itself, so a wrong tree fails the comparison instead of overflowing the stack.
    const setmenu_toremove::Popup* p = t.popup(popup);
    if (!p || depth > 8)
        return;
    for (const setmenu_toremove::Bar& b : p->bars) {
        // Depth 1 is a bar directly under a pad, giving "  Novi"; depth 2 is a bar in a sub-popup,
        // giving "    XML".
        QString line = QString(depth * 2, u' ') + b.prompt;
        // Gives "[CTRL+N,Ctrl+N]" with a key text and "[F1]" without one. A key text with no key
        // label is not printed, as with "Kraj" in the cases.
        if (!b.keyLabel.isEmpty())
            line += QStringLiteral(" [") + b.keyLabel + (b.keyText.isEmpty() ? QString() : u',' + b.keyText) + u']';
        if (!b.command.isEmpty())
            line += QStringLiteral(" -> ") + b.command;
        if (!b.popup.isEmpty())
            line += QStringLiteral(" >");
        out << line;
        // Descends right after the bar's own line, so a sub-popup's bars stand between it and the
        // next bar of the same popup.
        if (!b.popup.isEmpty())
            describe(t, b.popup, depth + 1, out);
    }
}

QStringList describe(const setmenu_toremove::Tree& t)
{
    QStringList out;
    // No shown bar gives an empty list, while a bar without pads still gives its "=NAME" line. The
    // cases rely on this to tell "nothing shown" from "shown but empty".
    const setmenu_toremove::MenuBar* bar = t.bar(t.shown);
    if (!bar)
        return out;
    out << u'=' + bar->name;
    for (const setmenu_toremove::Pad& pad : bar->pads) {
        out << pad.prompt;
        describe(t, pad.name, 1, out);
    }
    return out;
}

TEST(TableMenuTest, RowsArePlacedInPassesWhateverTheirOrder)
{
    // Its popup exists in the case that uses it, so only the flag can keep it out of the tree.
    Row done = ba("DATOTEKA", "Postavljeno ranije");
    done.done = true;
    struct Case {
        const char* name;
        QList<Row> rows;
        // The name asked for, compared as a beginning and without regard to case: "GLA" finds
        // GLAVNI and "glavni" finds GLAVNI_2.
        const char* menu;
        // Order matters here: a bar that had to wait comes after those placed before it, so "O
        // programu" follows "Više" although its row stands first.
        QStringList want;
    } cases[] = {
        {"in order",
         {mn("GLAVNI"), pa("DATOTEKA", "Datoteka"), ba("DATOTEKA", "Novi", "do form zbpos_z", "CTRL+N", "Ctrl+N"),
          po("DATOTEKA", "IZVOZ", "Izvoz"), ba("IZVOZ", "XML", "do form izvoz")},
         "GLAVNI",
         {"=GLAVNI", "Datoteka", "  Novi [CTRL+N,Ctrl+N] -> do form zbpos_z", "  Izvoz >", "    XML -> do form izvoz"}},
        {"out of order: bars wait for their popups",
         {mn("GLAVNI"), ba("IZVOZ", "XML"), po("DATOTEKA", "IZVOZ", "Izvoz"), ba("DATOTEKA", "Novi"),
          pa("DATOTEKA", "Datoteka")},
         "GLAVNI",
         {"=GLAVNI", "Datoteka", "  Izvoz >", "    XML", "  Novi"}},
        {"a pad before any menu name defines nothing: its bars are left out",
         {ba("IZVOZ", "XML"), po("DATOTEKA", "IZVOZ", "Izvoz"), pa("DATOTEKA", "Datoteka"), mn("GLAVNI")},
         "GLAVNI",
         {"=GLAVNI"}},
        {"a bar before its menu waits; a menu name begins with the one asked for",
         {ba("POMOC", "O programu"), mn("GLAVNI"), pa("POMOC", "Pomoć"), po("POMOC", "VISE", "Više"),
          ba("VISE", "Licenca", "", "F1")},
         "GLA",
         {"=GLAVNI", "Pomoć", "  Više >", "    Licenca [F1]", "  O programu"}},
        {"a row already placed, an unknown popup and an unknown kind",
         {mn("GLAVNI"), pa("DATOTEKA", "Datoteka"), done, ba("NEPOZNATI", "Nikad"), row("SE", "DATOTEKA", "", "Crta"),
          ba("DATOTEKA", "Kraj", "", "", "bez tipke")},
         "GLAVNI",
         {"=GLAVNI", "Datoteka", "  Kraj"}},
        {"a menu name that does not begin with the one asked for",
         {mn("GLAVNI"), pa("DATOTEKA", "Datoteka"), ba("DATOTEKA", "Novi"), mn("DRUGI"), pa("OSTALO", "Ostalo")},
         "GLAVNI",
         {}},   // the current menu at the end is DRUGI, which was not defined
        {"the menu asked for is the last named",
         {mn("DRUGI"), pa("OSTALO", "Ostalo"), ba("OSTALO", "Nikad"), mn("GLAVNI_2"), pa("DATOTEKA", "Datoteka"),
          ba("DATOTEKA", "Novi")},
         "glavni",
         {"=GLAVNI_2", "Datoteka", "  Novi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const setmenu_toremove::Tree t = setmenu_toremove::build(c.rows, QString::fromLatin1(c.menu));
        EXPECT_EQ(describe(t), c.want) << describe(t).join(u'|').toStdString();
        // At least eleven passes are expected even for rows that are already in order; only an
        // empty list, checked below, makes none.
        EXPECT_GE(t.passes, 11);
    }
    EXPECT_EQ(setmenu_toremove::build({}, QStringLiteral("GLAVNI")).passes, 0) << "no row: nothing at all";
}

// Sets up the process-wide framework context with a test database, a message sink, a form and a
// cursor. Since the context outlives each test, whatever is registered here has to be taken back
// in the destructor.
class TableMenuShownTest : public ::testing::Test {
protected:
    TableMenuShownTest()
    {
        framework::FrameworkContext& ctx = framework::FrameworkContext::instance();
        ctx.setDatabase(&tdb.db());
        ctx.setSink(&sink);
        // "Otvori" stands before its pad "Datoteka" so that it must wait for a later pass. The
        // DRUGO row names the same parent, so only the application id keeps it out.
        shelltest::addRows(tdb.db(), "menuitems",
                           {{{"app_id", "SPED"}, {"obj_type", "MN"}, {"obj_id", "GLAVNI"}},
                            {{"app_id", "SPED"}, {"obj_type", "BA"}, {"parent_id", "DATOTEKA"}, {"obj_prompt", "Otvori"},
                             {"obj_code", "do form testmenu"}, {"key_label", "CTRL+O"}, {"mess_text", "Otvara popis"},
                             {"skip_for", "STANJE.zakljucano"}},
                            {{"app_id", "SPED"}, {"obj_type", "PA"}, {"obj_id", "DATOTEKA"}, {"obj_prompt", "Datoteka"}},
                            {{"app_id", "DRUGO"}, {"obj_type", "BA"}, {"parent_id", "DATOTEKA"}, {"obj_prompt", "Tuđe"}},
                            {{"app_id", "SPED"}, {"obj_type", "BA"}, {"parent_id", "DATOTEKA"}, {"obj_prompt", "Ništa"},
                             {"obj_code", "quit"}}});
        // The factory captures `this` to count openings, so it must not stay registered once the
        // fixture is gone.
        framework::FormSetRegistry::instance().add(QStringLiteral("testmenu"), [this] {
            ++opened;
            auto* fs = new framework::xfrmsetdatastd;
            fs->caption = QStringLiteral("Iz izbornika");
            return fs;
        });
        platform::FieldDef f = platform::FieldDef::make(QStringLiteral("zakljucano"), platform::FieldType::Logical, 1);
        platform::DataSession& s = *ctx.defaultSession();
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor. The cursor and field names must match the `skip_for`
        // value "STANJE.zakljucano".
        EXPECT_TRUE(s.createCursor(QStringLiteral("STANJE"), {f}));
        s.cursor(u"STANJE")->append();
    }
    // The body runs before the members are destroyed, so the context drops its pointers while the
    // sink and database still exist.
    ~TableMenuShownTest() override
    {
        framework::FormSetRegistry::instance().remove(QStringLiteral("testmenu"));
        framework::FrameworkContext& ctx = framework::FrameworkContext::instance();
        ctx.setSink(nullptr);
        ctx.setDatabase(nullptr);
    }

    testsupport::TestDatabase tdb;
    framework::MessageSink sink;
    int opened = 0;
};

TEST_F(TableMenuShownTest, TheBarOnTheWindowWithItsConditionsAndActions)
{
    platform::DataSession reader(tdb.db());
    // The blanks around SPED must not prevent a match, and the second id must add no rows.
    const QList<Row> rows = setmenu_toremove::read(reader, {QStringLiteral(" SPED "), QStringLiteral("x' OR 1=1")});
    QStringList prompts;
    for (const Row& r : rows)
        prompts << r.type + u':' + r.objId + r.prompt;
    EXPECT_EQ(prompts, (QStringList{"MN:GLAVNI", "BA:Otvori", "PA:DATOTEKADatoteka", "BA:Ništa"}))
        << "the application's rows in table order; an id is a value, never query text";

    {
        // The inner scope destroys this window before the deferred deletions are processed and a
        // second window is made.
        shell::MainWindow window;
        window.show();
        QMenuBar* bar = setmenu_toremove::run(window, reader, QStringLiteral("GLAVNI"), {QStringLiteral("SPED")});
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(window.menuBar(), bar);
        ASSERT_EQ(bar->actions().size(), 1);
        QMenu* datoteka = bar->actions()[0]->menu();
        ASSERT_NE(datoteka, nullptr);
        EXPECT_EQ(bar->actions()[0]->text(), "Datoteka");
        const QList<QAction*> items = datoteka->actions();
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0]->text(), "Ništa") << "placed in the first pass, before the bar that waited for its popup";
        QAction* otvori = items[1];
        // In a Qt menu the text after the tab is drawn in the shortcut column; the working
        // shortcut is set separately and checked next.
        EXPECT_EQ(otvori->text(), "Otvori\tCTRL+O");
        EXPECT_EQ(otvori->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        EXPECT_EQ(otvori->statusTip(), "Otvara popis");

        // the condition is evaluated each time the popup shows
        platform::Cursor& stanje = *framework::FrameworkContext::instance().defaultSession()->cursor(u"STANJE");
        stanje.setValue(u"zakljucano", platform::Value(true));
        // Emitted by hand in place of a user opening the popup, which is when the new cursor value
        // has to reach the action.
        Q_EMIT datoteka->aboutToShow();
        EXPECT_FALSE(otvori->isEnabled());
        stanje.setValue(u"zakljucano", platform::Value(false));
        Q_EMIT datoteka->aboutToShow();
        EXPECT_TRUE(otvori->isEnabled());

        otvori->trigger();
        EXPECT_EQ(opened, 1) << "the dashboard action opens the registered form";
        items[0]->trigger();
        EXPECT_EQ(opened, 1) << "a command outside the actions binds nothing";
        EXPECT_TRUE(sink.entries().isEmpty());

        // QPointer becomes null when its object is destroyed. No events are processed between the
        // release and the check, so the bar has to be deleted at once, not through deleteLater.
        QPointer<QMenuBar> gone(bar);
        window.releaseMenus();
        EXPECT_FALSE(gone);
        EXPECT_EQ(window.tableMenuBar(), nullptr);
        window.releaseForms();
    }
    // No event loop runs in the test, so objects waiting on deleteLater are destroyed here, while
    // the fixture's database and sink are still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    shell::MainWindow window;
    // An application id without rows yields no bar, and the window must not be left with an empty
    // one.
    EXPECT_EQ(setmenu_toremove::run(window, reader, QStringLiteral("GLAVNI"), {QStringLiteral("NEMA")}), nullptr);
    EXPECT_EQ(window.tableMenuBar(), nullptr);
}

} // namespace
