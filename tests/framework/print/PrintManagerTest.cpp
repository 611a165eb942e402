// The print manager over a form set: its window and controls, its list of print
// forms, the print run with a fake report engine, the first-run settings row and
// the busy lock on close.

#include "framework/core/CallerLink.h"
#include "framework/core/PrintEngine.h"
#include "framework/print/PrintFormGrid.h"
#include "framework/binding/xchkstd.h"
#include "framework/grid/xclmnstd.h"
#include "framework/controls/xcmdstddisable.h"
#include "framework/controls/xcmdstdexit.h"
#include "framework/print/xfrmstdprint.h"
#include "framework/grid/xhdrstd.h"
#include "framework/binding/xtxtbase.h"
#include "tests/framework/FormSetFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>

using namespace formsettest;
using framework::CtrlArray;
using framework::xfrmstdprint;
using platform::Value;

namespace {

// Records its parameters, registers in its caller's linked slot and prints as told.
class FakeEngine : public QObject, public framework::PrintEngine {
public:
    // Writes one log line when it is built, so the log shows both that an engine was made and
    // which parameters it got. The result is copied here: a test that changes its flag later
    // affects only engines built afterwards.
    FakeEngine(CtrlArray& p, QStringList* log, bool ok, bool registerIt, std::function<void()> whilePrinting)
        : log_(log), ok_(ok), whilePrinting_(std::move(whilePrinting))
    {
        // A parameter that was not passed is logged as empty text, so it shows up as a gap between
        // two slashes.
        auto get = [&](const char* n) {
            const framework::CtrlRow* r = p.find(QString::fromLatin1(n));
            return r ? framework::PropertyBag::toText(r->value) : QString();
        };
        *log_ << QStringLiteral("engine:%1/%2/%3/%4/%5/%6")
                     .arg(get("cID_Obr"), get("cID_Obl"), get("cID_Prn"), get("nBrPrim"), get("lPreviewDoc"),
                          get("cStartSelect"));
        // The caller comes from the Caller_ID row, which must be present. Without this step the
        // engine exists but its caller's slot stays empty, and printdocument() is not reached.
        if (registerIt)
            framework::CallerLink::registerin(p.find(u"Caller_ID")->object.data(), QStringLiteral("LINKED"), this);
    }
    // Logs first, then runs the test's callback while the print run is still in progress, and only
    // then reports the result. The error text is set only on failure.
    bool printdocument(QString* error) override
    {
        *log_ << QStringLiteral("printed");
        if (whilePrinting_)
            whilePrinting_();
        if (!ok_)
            *error = QStringLiteral("nema oblika");
        return ok_;
    }

private:
    QStringList* log_;
    bool ok_;
    std::function<void()> whilePrinting_;
};

// Logs the hooks that the print manager calls on its form set. They share one log with the engine,
// so a single list comparison checks the order of hooks and printing.
class PrintingFormSet : public TestFormSet {
public:
    bool openprintdata(const QString& id) override
    {
        // The brackets make padding visible: the id arrives filled with blanks to 20 characters.
        // The lookup in refuse trims it, so tests name a print form by its bare id.
        log << QStringLiteral("open:[%1]").arg(id);
        return !refuse.contains(QStringLiteral("open:") + id.trimmed());
    }
    bool closeprintdata(const QString& id) override
    {
        log << QStringLiteral("close:") + id.trimmed();
        return true;
    }
    void printedforms(const QStringList& ids) override { log << QStringLiteral("printed:") + ids.join(u';'); }
};

// Each test starts with three print forms in the table and an open form set whose print manager
// uses the fake engine. The protected members are switches that a test may change between runs.
class PrintManagerTest : public FormSetTest {
protected:
    PrintManagerTest()
    {
        add(u"obrasci", {{"id_obr", "ZBIROBAVPRIS"}, {"naziv", "Zbirna obavijest"}, {"br_prim", "2"}});
        add(u"obrasci", {{"id_obr", "ZBIRPOPISZAISTOVAR"}, {"naziv", "Popis za istovar"}, {"br_prim", "1"}});
        add(u"obrasci", {{"id_obr", "ZBIRPTVDOK"}, {"naziv", "Prateći dokument"}, {"br_prim", "3"}});
        // Installed before any test calls printform(), which opens the manager through it. The
        // inner function reads the switches whenever an engine is built, so a change takes effect
        // at the next print form without reopening the manager.
        framework::FrameworkContext::instance().setPrintManagerFactory(
            [this](CtrlArray& request, platform::DataSession& s) -> QObject* {
                auto* pm = xfrmstdprint::open(
                    request, s,
                    [this](CtrlArray& p, platform::DataSession&) -> QObject* {
                        return new FakeEngine(p, &fs->log, engineOk, engineRegisters, whilePrinting);
                    },
                    QStringLiteral("WS1"));
                // Replaces the lookup of the default printer, so the expected log does not depend
                // on the printers of the machine. The manager may be null when it could not be
                // opened.
                if (pm)
                    pm->defaultprinter = [] { return QStringLiteral("Zadani"); };
                return pm;
            });
        fs = open<PrintingFormSet>();
        seed({{QStringLiteral("1"), {}}});
    }

    // Adds and commits one row through a session of its own. Values are given as text and turned
    // into integers where the field is numeric; the field must exist, because its definition is
    // dereferenced unchecked. A failed commit fails the test but returns only from this method.
    void add(QStringView table, const QList<std::pair<const char*, const char*>>& fields)
    {
        platform::DataSession s(tdb.db());
        s.use(table.toString(), table.toString());
        platform::Cursor& c = *s.cursor(table);
        c.setBufferMode(5);
        c.append();
        for (const auto& [f, v] : fields) {
            const platform::FieldDef& def = *c.def().field(QString::fromLatin1(f));
            c.setValue(QString::fromLatin1(f), def.type == platform::FieldType::Numeric
                                                   ? Value(QString::fromUtf8(v).toInt())
                                                   : Value(QString::fromUtf8(v)));
        }
        ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
    }

    // Null once the manager is closed, since it goes through the form set's own pointer and casts
    // that. Tests call it afresh instead of keeping the result.
    xfrmstdprint* pm() const { return qobject_cast<xfrmstdprint*>(fs->oprintobject.data()); }
    // The rows as the list shows them: name/copies/tick.
    QStringList names() const
    {
        QStringList out;
        // Name and copies are read from the model, trimmed of their padding; the tick comes from
        // ticked(). A row with two copies and a tick reads "Zbirna obavijest/2/x".
        const framework::CursorTableModel* m = pm()->list()->gridmodel();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 1).data().toString().trimmed() + u'/' + m->index(r, 2).data().toString().trimmed()
                       + (pm()->list()->ticked(r) ? QStringLiteral("/x") : QStringLiteral("/-"));
        return out;
    }
    // The clerk ticks or unticks a row in its check box.
    static void tick(xfrmstdprint* p, int row, bool on)
    {
        // Goes through the cell's editor as a user would, and closes the cell afterwards so that
        // no editor stays open for the next step.
        auto* box = qobject_cast<framework::xchkstd*>(p->list()->opencell(row, framework::PrintFormGrid::ColTick));
        ASSERT_TRUE(box);
        box->tick(on);
        p->list()->closecell();
    }
    void tick(int row, bool on) { tick(pm(), row, on); }
    // The clerk types the copies of a row.
    void copies(int row, const QString& n)
    {
        auto* box = qobject_cast<framework::xtxtbase*>(pm()->list()->opencell(row, framework::PrintFormGrid::ColCopies));
        ASSERT_TRUE(box);
        box->typetext(n);
        pm()->list()->closecell();
    }
    // The print form ids in the settings table, one for each row, so a test sees whether a run
    // added a row.
    QStringList prnPath() { return stored(QStringLiteral("prn_path"), QStringLiteral("id_obr")); }

    PrintingFormSet* fs = nullptr;
    bool engineOk = true;
    bool engineRegisters = true;
    std::function<void()> whilePrinting;
};

TEST_F(PrintManagerTest, ListsTheNamedPrintFormsInOrder)
{
    struct Case {
        const char* list;
        QStringList rows;
    } cases[] = {
        {"ZBIROBAVPRIS;ZBIRPOPISZAISTOVAR;ZBIRPTVDOK",
         {"Zbirna obavijest/2/x", "Popis za istovar/1/x", "Prateći dokument/3/x"}},
        {" ZBIRPTVDOK ;NEMA;ZBIROBAVPRIS;ZBIRPTVDOK", {"Prateći dokument/3/x", "Zbirna obavijest/2/x",
                                                       "Prateći dokument/3/x"}},
        {"DEFAULT", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(fs->printform(QString::fromUtf8(c.list)));
        ASSERT_TRUE(pm()) << c.list;
        EXPECT_EQ(names(), c.rows) << c.list;
        EXPECT_EQ(pm()->objectName(), "printman");
        // The form set stays busy while a manager is open, so each case must release its own
        // before the next printform() can succeed.
        pm()->release();
        EXPECT_EQ(fs->ccurenttaskname, "");
    }
}

TEST_F(PrintManagerTest, RunCallsHooksAndCreatesTheSettingsRowOnFirstPrint)
{
    // Sets up three fates for one run: the first form prints with zero copies, the second is
    // unticked and the third is refused by its open hook.
    fs->refuse << QStringLiteral("open:ZBIRPTVDOK");
    ASSERT_TRUE(fs->printform(QStringLiteral("ZBIROBAVPRIS;ZBIRPOPISZAISTOVAR;ZBIRPTVDOK")));
    tick(1, false);
    copies(0, QStringLiteral("0"));
    EXPECT_EQ(names(), QStringList({"Zbirna obavijest/0/x", "Popis za istovar/1/-", "Prateći dokument/3/x"}));
    pm()->previewbox()->setChecked(true);
    EXPECT_TRUE(pm()->caption().startsWith(u"* "));
    fs->log.clear();
    pm()->printbutton()->click();
    // The unticked form leaves no trace. The refused one gets no engine, yet its close hook is
    // called, so every open has its close. The engine line holds print form, layout, printer,
    // copies, preview and selected alias; with no settings row the layout is ETALON1 and the
    // printer is the default one.
    EXPECT_EQ(fs->log, QStringList({"open:[ZBIROBAVPRIS        ]",
                                    "engine:ZBIROBAVPRIS/ETALON1/Zadani/0/.T./HDR", "printed",
                                    "close:ZBIROBAVPRIS", "open:[ZBIRPTVDOK          ]", "close:ZBIRPTVDOK"}));
    EXPECT_EQ(prnPath(), QStringList({"ZBIROBAVPRIS"})) << "the refused one is not looked up";
    EXPECT_TRUE(pm()->failures().isEmpty());
    EXPECT_TRUE(pm()->printbutton()->isEnabled());

    // A second run finds the row: no second one.
    fs->log.clear();
    pm()->printbutton()->click();
    EXPECT_EQ(prnPath(), QStringList({"ZBIROBAVPRIS"}));
    EXPECT_TRUE(fs->log.contains("printed"));
}

TEST_F(PrintManagerTest, UsesTheWorkstationsPrinterAndLayout)
{
    // Two rows for the same print form differ in owner. The manager is opened for WS1, so Laser
    // and ETALON10 must win although the row of WS2 was added first. As a matching row exists, the
    // run adds none and the count stays at 2.
    add(u"prn_path", {{"owner_type", "M"}, {"owner_id", "WS2"}, {"id_obr", "ZBIRPTVDOK"}, {"id_prn", "Drugi"}});
    add(u"prn_path", {{"owner_type", "M"}, {"owner_id", "WS1"}, {"id_obr", "ZBIRPTVDOK"}, {"id_prn", "Laser"},
                      {"id_obl", "ETALON10"}});
    ASSERT_TRUE(fs->printform(QStringLiteral("ZBIRPTVDOK")));
    fs->log.clear();
    pm()->printbutton()->click();
    EXPECT_TRUE(fs->log.contains("engine:ZBIRPTVDOK/ETALON10/Laser/3/.F./HDR")) << fs->log.join(u' ').toStdString();
    EXPECT_EQ(prnPath().size(), 2);
}

TEST_F(PrintManagerTest, TellsWhichPrintFormsDidNotPrint)
{
    ASSERT_TRUE(fs->printform(QStringLiteral("ZBIROBAVPRIS;ZBIRPTVDOK")));
    // Both forms fail and both are listed, so a failure does not stop the run.
    engineOk = false;
    pm()->printbutton()->click();
    EXPECT_EQ(pm()->failures(), QStringList({"ZBIROBAVPRIS: nema oblika", "ZBIRPTVDOK: nema oblika"}));
    ASSERT_FALSE(sink.entries().isEmpty());
    EXPECT_TRUE(sink.entries().last().text.contains(u"ZBIRPTVDOK: nema oblika"));

    // An engine that does not register is released and reported; the run goes on.
    engineOk = true;
    engineRegisters = false;
    fs->log.clear();
    pm()->printbutton()->click();
    EXPECT_FALSE(fs->log.contains("printed"));
    EXPECT_EQ(fs->log.count(QStringLiteral("close:ZBIRPTVDOK")), 1);
    // Still two, not four: the failures of the earlier run are replaced, not added to.
    EXPECT_EQ(pm()->failures().size(), 2);
    // The slot must be empty after the run, or a later print form could meet the engine of an
    // earlier one.
    EXPECT_FALSE(pm()->printbutton()->oLinkedObject);
}

TEST_F(PrintManagerTest, NothingTickedCallsNoHook)
{
    // The only row is unticked, so the run has nothing to open: neither a hook nor a new settings
    // row may follow from the click.
    ASSERT_TRUE(fs->printform(QStringLiteral("ZBIROBAVPRIS")));
    tick(0, false);
    fs->log.clear();
    pm()->printbutton()->click();
    EXPECT_TRUE(fs->log.isEmpty());
    EXPECT_TRUE(prnPath().isEmpty());
}

TEST_F(PrintManagerTest, EveryWayOfClosingFreesTheLockAndTheTables)
{
    platform::DataSession& s = *fs->datasession();
    // Five ways to close: the exit button on an untouched list, the same with an edit pending,
    // close() with an edit pending, release by the form set and plain deletion. They share the
    // checks below, so the cleanup may not depend on one particular path.
    const std::function<void(xfrmstdprint*)> closers[] = {
        [](xfrmstdprint* p) { p->exitbutton()->click(); },
        [](xfrmstdprint* p) {
            tick(p, 0, false);   // edited
            ASSERT_TRUE(p->caption().startsWith(u"* "));
            p->exitbutton()->click();   // EXIT through the dispatcher
        },
        [](xfrmstdprint* p) {
            tick(p, 0, false);
            p->close();
        },
        [this](xfrmstdprint*) { fs->releaselinkedobject(); },
        [](xfrmstdprint* p) { delete p; },
    };
    int i = 0;
    for (const auto& closeIt : closers) {
        ASSERT_TRUE(fs->printform(QStringLiteral("ZBIROBAVPRIS"))) << i;
        EXPECT_EQ(fs->ccurenttaskname, "PRINT");
        EXPECT_TRUE(s.isOpen(u"obrasci"));
        // The lock refuses a second manager as long as the first is open.
        EXPECT_FALSE(fs->printform()) << "busy while open";
        closeIt(pm());
        flush();
        EXPECT_EQ(fs->ccurenttaskname, "") << i;
        EXPECT_FALSE(fs->oprintobject) << i;
        EXPECT_FALSE(s.isOpen(u"obrasci")) << i;
        EXPECT_FALSE(s.isOpen(u"printman_obr")) << i;
        // Opening and closing the manager must leave the caller's work area selected, since the
        // form set goes on working with HDR.
        EXPECT_EQ(s.selectedAlias().toUpper(), "HDR") << i;
        ++i;
    }
}

TEST_F(PrintManagerTest, WindowAndControlsAreTheFrameworksOwn)
{
    QMdiArea area;
    area.show();
    framework::FrameworkContext::instance().setMdiArea(&area);
    // The context keeps a pointer to a local object. The guard is declared after the area, so it
    // runs first and clears the pointer while the area still exists.
    auto noMdi = qScopeGuard([] { framework::FrameworkContext::instance().setMdiArea(nullptr); });
    ASSERT_TRUE(fs->printform(QStringLiteral("ZBIROBAVPRIS;ZBIRPTVDOK")));

    // A title and nothing else on its subwindow; an ordinary form keeps the buttons.
    const Qt::WindowFlags buttons =
        Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    ASSERT_TRUE(pm()->subwindow());
    EXPECT_TRUE(pm()->subwindow()->windowFlags() & Qt::WindowTitleHint);
    EXPECT_FALSE(pm()->subwindow()->windowFlags() & buttons);
    {
        framework::xfrmstd plain;
        plain.setvisible(true);
        QMdiSubWindow* sw = plain.subwindow();
        ASSERT_TRUE(sw);
        EXPECT_EQ(sw->windowFlags() & buttons, buttons);
        // The form lives on the stack, while a subwindow deletes the widget it holds. Detaching it
        // first avoids a double deletion.
        sw->setWidget(nullptr);
        delete sw;
    }

    // The list: the browse grid over the work cursor with its three fixed columns.
    framework::PrintFormGrid* list = pm()->list();
    EXPECT_TRUE(qobject_cast<framework::xgrdstd*>(list));
    EXPECT_EQ(list->objectName(), "frmbrowse");
    EXPECT_EQ(list->recordsource, "printman_obr");
    // Read-only columns are marked "/ro" in the heading text, so one comparison covers captions,
    // order and which column is locked.
    QStringList heads, sources;
    for (framework::xclmnstd* c : list->columns()) {
        heads << c->hdr()->caption + (c->readonly ? QStringLiteral("/ro") : QString());
        sources << c->controlsource;
    }
    EXPECT_EQ(heads, QStringList({" ", "Naziv/ro", "Br. prim."}));
    EXPECT_EQ(sources, QStringList({"printman_obr.recsel", "printman_obr.naziv", "printman_obr.br_prim"}));
    auto* box = qobject_cast<framework::xchkstd*>(list->opencell(1, 0));
    ASSERT_TRUE(box) << "a check box in the tick column";
    EXPECT_EQ(box->text(), "");
    EXPECT_EQ(box->controlsource, "printman_obr.recsel");
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(list->opencell(1, 1)) << "the name is not edited";
    EXPECT_TRUE(qobject_cast<framework::xtxtbase*>(list->opencell(1, 2)));
    list->closecell();
    // Opening and closing cells without a change must not mark the manager as edited.
    EXPECT_FALSE(pm()->lupdated());

    // The preview box and the task buttons.
    EXPECT_TRUE(qobject_cast<framework::xchkstd*>(pm()->previewbox()));
    EXPECT_EQ(pm()->previewbox()->text(), "Pregled prije ispisa");
    // Ticking the preview box counts as an edit: it sets the flag and puts the star in front of
    // the caption.
    pm()->previewbox()->setChecked(true);
    EXPECT_TRUE(pm()->lpreviewdoc);
    EXPECT_TRUE(pm()->caption().startsWith(u"* "));
    EXPECT_TRUE(qobject_cast<framework::xcmdstddisable*>(pm()->printbutton()));
    EXPECT_EQ(pm()->printbutton()->text(), "Ispis");
    EXPECT_TRUE(qobject_cast<framework::xcmdstdexit*>(pm()->exitbutton()));
    EXPECT_EQ(pm()->exitbutton()->text(), "Izlaz");
    EXPECT_EQ(pm()->exitbutton()->toolTip(), "Zatvori aktivnu Formu");
    pm()->exitbutton()->click();
    flush();
    EXPECT_FALSE(fs->oprintobject);
    EXPECT_EQ(fs->ccurenttaskname, "");
}

TEST_F(PrintManagerTest, ASecondClickWhileARunGoesIsIgnored)
{
    ASSERT_TRUE(fs->printform(QStringLiteral("ZBIROBAVPRIS;ZBIRPTVDOK")));
    QList<bool> enabled;
    // Runs inside printdocument(), in the middle of the outer run. click() does nothing on a
    // disabled button; if the button were enabled here, the click would start a run within the
    // run.
    whilePrinting = [&] {
        enabled << pm()->printbutton()->isEnabled();
        pm()->printbutton()->click();
    };
    fs->log.clear();
    pm()->printbutton()->click();
    // One entry for each of the two print forms: the button stays disabled for the whole run, not
    // just for the first form.
    EXPECT_EQ(enabled, QList<bool>({false, false}));
    EXPECT_EQ(fs->log.count(QStringLiteral("printed")), 2) << fs->log.join(u' ').toStdString();
    EXPECT_EQ(fs->log.count(QStringLiteral("close:ZBIROBAVPRIS")), 1);
    EXPECT_TRUE(pm()->printbutton()->isEnabled()) << "enabled again after the run";
}

} // namespace

TEST_F(PrintManagerTest, TheCallerHearsWhatARunPrintedAndNothingOfAPreview)
{
    // The refused form stands in the middle of the list, so the notice must skip it and still name
    // the form after it.
    fs->refuse << QStringLiteral("open:ZBIRPOPISZAISTOVAR");
    ASSERT_TRUE(fs->printform(QStringLiteral("ZBIROBAVPRIS;ZBIRPOPISZAISTOVAR;ZBIRPTVDOK")));
    auto notices = [&] {
        QStringList out;
        for (const QString& l : std::as_const(fs->log))
            if (l.startsWith(u"printed:"))
                out << l;
        return out;
    };
    struct Case {
        bool preview;
        bool engineOk;
        QStringList notices;
    } cases[] = {
        {true, true, {}},
        {false, true, {"printed:ZBIROBAVPRIS;ZBIRPTVDOK"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        pm()->previewbox()->setChecked(c.preview);
        // Set before the click, because each engine copies the flag when it is built.
        engineOk = c.engineOk;
        fs->log.clear();
        pm()->printbutton()->click();
        EXPECT_EQ(notices(), c.notices) << c.preview << c.engineOk;
        // When a notice is due it is the last entry of the log, so the caller hears of the run
        // only after all close hooks are done.
        EXPECT_EQ(fs->log.last().startsWith(u"printed:"), !c.notices.isEmpty()) << "after the last close";
    }
    // one failing print form leaves the others in the notice
    tick(2, false);
    engineOk = true;
    whilePrinting = [this] { engineOk = false; };
    fs->log.clear();
    pm()->printbutton()->click();
    EXPECT_EQ(notices(), QStringList({"printed:ZBIROBAVPRIS"}));
}
