// The print configuration code lists: memo settings written through the edit
// box, the printer list, the lookups of the per-workstation settings and the layout
// a workstation's row makes the print manager take.

#include "framework/core/CallerLink.h"
#include "framework/forms/FormSetRegistry.h"
#include "framework/core/PrintEngine.h"
#include "framework/controls/xcmdstddisable.h"
#include "framework/binding/xedtstd.h"
#include "framework/lookup/xfrmsetdatalookup.h"
#include "framework/print/xfrmstdprint.h"
#include "framework/binding/xtxtbase.h"
#include "platform/db/ConfigRows.h"
#include "platform/report/PrinterList.h"
#include "shell/ShellFormSets.h"
#include "tests/framework/FormSetFixture.h"

#include <QPrinterInfo>
#include <QTableView>
#include <QTextCursor>

using framework::CtrlArray;
using framework::DataBoundControl;
using framework::xfrmsetdatalookup;
using platform::PrinterList;
using platform::Value;

namespace {

using Printers = QList<PrinterList::Printer>;

// Stands in for the report engine: notes the print form, layout and printer it was given.
class LayoutEngine : public QObject, public framework::PrintEngine {
public:
    // Takes its three values from the request while it is being made, so an entry appears in the
    // log as soon as the print manager creates its engine, even before printing. A value missing
    // from the request becomes an empty part and padding is trimmed: form ZBIR, layout DRUGI and
    // printer Laser give "ZBIR/DRUGI/Laser".
    LayoutEngine(CtrlArray& p, QStringList* log) : log_(log)
    {
        auto get = [&](const char* n) {
            const framework::CtrlRow* r = p.find(QString::fromLatin1(n));
            return r ? framework::PropertyBag::toText(r->value).trimmed() : QString();
        };
        *log_ << QStringLiteral("%1/%2/%3").arg(get("cID_Obr"), get("cID_Obl"), get("cID_Prn"));
        // The engine makes itself known to the object that asked for it, under the name LINKED.
        // The request must therefore carry a Caller_ID row with an object in it.
        framework::CallerLink::registerin(p.find(u"Caller_ID")->object.data(), QStringLiteral("LINKED"), this);
    }
    // Answers success without printing, so the print manager goes on as after a finished job.
    bool printdocument(QString*) override { return true; }

private:
    // Not owned: the list belongs to the test and has to outlive the engine.
    QStringList* log_;
};

// Gives each test the registered form sets, a printer list it can choose itself and the
// configuration rows applied to the test database.
class PrintFormSetsTest : public formsettest::FormSetTest {
protected:
    PrintFormSetsTest()
    {
        shell::ShellFormSets::registerAll();
        // The list is read at each call, not copied here, so a test can assign printers later and
        // the next form set opened sees the new list.
        PrinterList::setSource([this] { return printers; });
        QString err;
        EXPECT_GE(platform::ConfigRows::apply(tdb.db(), QStringLiteral(":/data/rows"), &err), 0) << err.toStdString();
    }
    // The source is shared by the whole program and captures this fixture, so it has to be dropped
    // before the fixture goes.
    ~PrintFormSetsTest() override { PrinterList::setSource({}); }

    // Returns null when the form set is missing or is not a lookup one. That is recorded as a
    // failure but does not stop the test, so callers assert the result before using it.
    xfrmsetdatalookup* openset(const QString& name)
    {
        auto* fs = qobject_cast<xfrmsetdatalookup*>(framework::FormSetRegistry::instance().open(name));
        opened << fs;
        EXPECT_TRUE(fs) << name.toStdString();
        return fs;
    }

    // Appends one row through a session of its own and commits it, so it is in the table before a
    // form set opened later reads it. Fields not listed are left as the append made them.
    void put(const QString& table, const QList<std::pair<const char*, Value>>& fields)
    {
        platform::DataSession s(tdb.db());
        s.use(table, table);
        platform::Cursor& c = *s.cursor(table);
        c.setBufferMode(5);
        c.append();
        for (const auto& [f, v] : fields)
            c.setValue(QString::fromLatin1(f), v);
        // Ends only this helper, not the calling test, which goes on without the row.
        ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
    }

    // The memo of the first row, as stored.
    QString memo(const QString& table, const QString& field)
    {
        // A new session, so what is read is what was stored and not what a form set still holds in
        // its buffer.
        platform::DataSession s(tdb.db());
        s.use(table, table);
        platform::Cursor& c = *s.cursor(table);
        c.goTop();
        return c.value(field).text();
    }

    static QStringList headers(const QTableView* grid)
    {
        QStringList out;
        for (int i = 0; i < grid->model()->columnCount(); ++i)
            out << grid->model()->headerData(i, Qt::Horizontal).toString();
        return out;
    }
    // Finds the box on the data form by its exact source, such as "prn_path.id_obr". Without a
    // match the failure is recorded and null returned, so callers check before use.
    template <class T>
    static T* boxof(xfrmsetdatalookup* fs, const QString& source)
    {
        for (T* b : fs->frmData()->findChildren<T*>())
            if (b->controlsource == source)
                return b;
        ADD_FAILURE() << "no box on " << source.toStdString();
        return nullptr;
    }

    // Read by the source set in the constructor; assign it before opening a form set that lists
    // printers.
    Printers printers;
};

TEST_F(PrintFormSetsTest, MemoEditedInTheEditBoxIsStoredAsWritten)
{
    // The cases are run in order on one database and build on each other: the third empties the
    // memo the second stored, and the fourth adds to the one from the first. Moving or removing a
    // case breaks the "before" of a later one. They also fix the line ends: a lone \n typed into
    // an empty memo stays \n, but appended to a memo with \r\n it is stored as \r\n.
    struct Case {
        const char* set;
        const char* field;
        QString before;   // what the memo holds when the form set opens
        bool typed;       // typed whole, or appended through the box's own editing
        QString input;
        QString want;
    } cases[] = {
        {"obrasci", "dataenv", "", true,
         "cStartSelect='stavke'\r\ncForWhile=\"FOR kolicina > 2\"\r\n  nEndPage=2  \r\n",
         "cStartSelect='stavke'\r\ncForWhile=\"FOR kolicina > 2\"\r\n  nEndPage=2  \r\n"},
        {"obl_obr", "obr_data", "", true, "ORIENTATION=1\nPAPERSIZE=9 čćžšđ ", "ORIENTATION=1\nPAPERSIZE=9 čćžšđ "},
        {"obl_obr", "obr_data", "ORIENTATION=1\nPAPERSIZE=9 čćžšđ ", true, "", ""},
        {"obrasci", "dataenv", "cStartSelect='stavke'\r\ncForWhile=\"FOR kolicina > 2\"\r\n  nEndPage=2  \r\n", false,
         "\nnStartPage=1", "cStartSelect='stavke'\r\ncForWhile=\"FOR kolicina > 2\"\r\n  nEndPage=2  \r\n\r\nnStartPage=1"},
    };
    for (const Case& c : cases) {
        const QString set = QString::fromLatin1(c.set), field = QString::fromLatin1(c.field);
        SCOPED_TRACE(c.input.toStdString());
        // Stops at once if an earlier case did not leave the memo this one starts from, since its
        // result would then mean nothing.
        ASSERT_EQ(memo(set, field), c.before);
        xfrmsetdatalookup* fs = openset(set);
        ASSERT_TRUE(fs);
        auto* edit = boxof<framework::xedtstd>(fs, set + u'.' + field);
        ASSERT_TRUE(edit);
        EXPECT_FALSE(fs->frmData()->lupdated()) << "showing the memo is no edit";
        // Editing is started from the browse form, while the text is entered and saved on the data
        // form.
        fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
        if (c.typed) {
            edit->typetext(c.input);
        } else {
            // The text goes in at the cursor, so it is moved to the end first; otherwise the new
            // line would land before the text already there.
            edit->moveCursor(QTextCursor::End);
            edit->insertPlainText(c.input);
        }
        EXPECT_TRUE(fs->frmData()->lupdated());
        // Blue marks a value changed and not yet saved.
        EXPECT_EQ(edit->textcolor(), QColor(0, 0, 255));
        fs->frmData()->exectask(QStringLiteral("SAVE"));
        EXPECT_FALSE(fs->frmData()->lupdated());
        EXPECT_EQ(memo(set, field), c.want);
        // The form set is let go before the next case opens one, which then has to read its memo
        // from the table.
        fs->release();
        flush();
    }
}

TEST_F(PrintFormSetsTest, PrinterListHoldsTheInstalledPrintersInOrder)
{
    const QString longName = QString(130, u'N'), longPort = QStringLiteral("usb://") + QString(50, u'p');
    struct Case {
        Printers given;
        QStringList want;   // name/port
    } cases[] = {
        {{}, {}},
        {{{"Laser", "ipp://srv/printers/laser"}, {"PDF", ""}, {longName, longPort}},
         {"Laser/ipp://srv/printers/laser", "PDF/", QString(128, u'N') + u'/' + longPort.left(40)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.size());
        printers = c.given;
        xfrmsetdatalookup* fs = openset(QStringLiteral("printeri"));
        ASSERT_TRUE(fs);
        platform::Cursor& cur = *fs->datasession()->cursor(u"printeri");
        // With no printers the cursor stands at its end straight after opening, and there is no
        // first record to check.
        EXPECT_EQ(cur.eof(), c.want.isEmpty());
        if (!c.want.isEmpty()) {
            EXPECT_EQ(cur.recno(), 1) << "on the first printer";
        }
        QStringList got;
        for (cur.goTop(); !cur.eof(); cur.skip())
            got << text(cur, u"printername") + u'/' + text(cur, u"port");
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(fs->browsegrid()->model()->rowCount(), c.want.size());
        EXPECT_EQ(headers(fs->browsegrid()), QStringList({"Štampač", "Port"})) << "a cursor's fields by their captions";

        // The data form's boxes take typing but keep nothing.
        cur.goTop();
        // Each box gets text that would show up in the list if it were written back; the walk
        // below must find the same names and ports as before.
        for (framework::xtxtbase* b : fs->frmData()->findChildren<framework::xtxtbase*>())
            b->typetext(QStringLiteral("Upisano"));
        fs->frmData()->exectask(QStringLiteral("SAVE"));
        EXPECT_FALSE(fs->frmData()->lupdated());
        QStringList after;
        for (cur.goTop(); !cur.eof(); cur.skip())
            after << text(cur, u"printername") + u'/' + text(cur, u"port");
        EXPECT_EQ(after, c.want);
        fs->release();
        flush();
    }

    // Without a list given, the system's printers in its own order.
    PrinterList::setSource({});
    QStringList names;
    for (const PrinterList::Printer& p : PrinterList::installed())
        names << p.name;
    EXPECT_EQ(names, QPrinterInfo::availablePrinterNames());
}

TEST_F(PrintFormSetsTest, WorkstationSettingsLookUpTheirCodeLists)
{
    // The printer looked for is the second of three, so a lookup that just stayed on the first row
    // would give A and fail.
    printers = {{"A", ""}, {"B", "lpd://b"}, {"C", ""}};
    put(QStringLiteral("obrasci"), {{"id_obr", Value(QStringLiteral("ZBIR"))}});
    put(QStringLiteral("obl_obr"), {{"id_obr", Value(QStringLiteral("ZBIR"))}, {"id_obl", Value(QStringLiteral("DRUGI"))}});
    put(QStringLiteral("prn_path"), {{"owner_type", Value(QStringLiteral("M"))}, {"owner_id", Value(QStringLiteral("WS1"))}});
    // For each field: the value given to the box, the form set that must serve as its picker, and
    // the picker's field that must hold the value. For printers the two field names differ: id_prn
    // is looked up in printername.
    struct Case {
        const char* field;
        const char* value;
        const char* picker;
        const char* retfld;
    } cases[] = {
        {"id_obr", "ZBIR", "obrasci", "id_obr"},
        {"id_obl", "DRUGI", "obl_obr", "id_obl"},
        {"id_prn", "B", "printeri", "printername"},
    };
    xfrmsetdatalookup* pp = openset(QStringLiteral("prn_path"));
    ASSERT_TRUE(pp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        auto* box = boxof<framework::xtxtbase>(pp, QStringLiteral("prn_path.") + QString::fromLatin1(c.field));
        ASSERT_TRUE(box);
        // The value is set first and the picker asked for afterwards, as the picker is expected to
        // stand on the row with that value.
        box->setvalue(Value(QString::fromLatin1(c.value)));
        framework::xfrmsetdatastd* picker = box->picker();
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->objectName(), QString::fromLatin1(c.picker));
        EXPECT_FALSE(picker->lvisible) << "a check looks it up hidden";
        EXPECT_EQ(picker->field(picker->cdatasource, QString::fromLatin1(c.retfld))->text().trimmed(),
                  QString::fromLatin1(c.value));
        EXPECT_EQ(box->textcolor(), QColor(0, 0, 0));
    }
}

TEST_F(PrintFormSetsTest, PrintManagerTakesTheLayoutAndPrinterOfTheWorkstationsRow)
{
    printers = {{"Laser", ""}};
    put(QStringLiteral("obrasci"), {{"id_obr", Value(QStringLiteral("ZBIR"))}, {"br_prim", Value(1)}});
    // The order counts: ETALON1 goes in first and is what a workstation without a chosen layout
    // gets. DRUGI can come out only if the workstation's own row was used.
    for (const char* obl : {"ETALON1", "DRUGI"})
        put(QStringLiteral("obl_obr"), {{"id_obr", Value(QStringLiteral("ZBIR"))}, {"id_obl", Value(QString::fromLatin1(obl))},
                                        {"rptfile", Value(QStringLiteral("reports/etalon1.xml"))},
                                        {"tip", Value(QStringLiteral("GREPORT"))}});
    // WS1 names both printer and layout, and both must reach the engine. WS2 leaves them blank, so
    // the first layout of the form and the default printer take their place.
    struct Case {
        const char* workstation;
        const char* printer;
        const char* layout;
        const char* printed;
    } cases[] = {
        {"WS1", "Laser", "DRUGI", "ZBIR/DRUGI/Laser"},
        {"WS2", "", "", "ZBIR/ETALON1/Zadani"},
    };

    // The rows are entered through the code list's data form.
    xfrmsetdatalookup* pp = openset(QStringLiteral("prn_path"));
    ASSERT_TRUE(pp);
    for (const Case& c : cases) {
        // One round for each row: NEW on the browse form, typing into the data form's boxes, then
        // SAVE, which must leave no unsaved change before the next NEW.
        pp->frmBrowse()->exectask(QStringLiteral("NEW"));
        const auto type = [&](const char* field, const char* v) {
            if (auto* b = boxof<framework::xtxtbase>(pp, QStringLiteral("prn_path.") + QString::fromLatin1(field)))
                b->typetext(QString::fromLatin1(v));
        };
        type("owner_id", c.workstation);
        type("id_obr", "ZBIR");
        type("id_prn", c.printer);
        type("id_obl", c.layout);
        pp->frmData()->exectask(QStringLiteral("SAVE"));
        EXPECT_FALSE(pp->frmData()->lupdated());
    }
    // The owner type was never typed, so the M in both rows has to come from the form set itself.
    EXPECT_EQ(stored(QStringLiteral("prn_path"), QStringLiteral("owner_type")), QStringList({"M", "M"}));
    EXPECT_EQ(stored(QStringLiteral("prn_path"), QStringLiteral("id_obl")), QStringList({"DRUGI", ""}));
    // The table may already hold layouts from the configuration rows, so only the last two, added
    // above, are compared.
    const QStringList layouts = stored(QStringLiteral("obl_obr"), QStringLiteral("id_obl"));
    EXPECT_EQ(layouts.mid(layouts.size() - 2), QStringList({"ETALON1", "DRUGI"})) << "both layouts are kept";

    QStringList printed;
    QString workstation;
    // Stands in for the program's own way of making a print manager: it opens the real one, but
    // with the noting engine and the workstation name chosen by the test. That name is read when a
    // manager is opened, so the loop below can change it between cases without installing the
    // factory again.
    framework::FrameworkContext::instance().setPrintManagerFactory(
        [&](CtrlArray& request, platform::DataSession& s) -> QObject* {
            auto* pm = framework::xfrmstdprint::open(
                request, s, [&](CtrlArray& p, platform::DataSession&) -> QObject* { return new LayoutEngine(p, &printed); },
                workstation);
            // A fixed name in place of the machine's default printer, so WS2 gives
            // "ZBIR/ETALON1/Zadani" wherever the test runs.
            if (pm)
                pm->defaultprinter = [] { return QStringLiteral("Zadani"); };
            return pm;
        });
    seed({{QStringLiteral("1"), {}}});
    auto* doc = open();
    for (const Case& c : cases) {
        workstation = QString::fromLatin1(c.workstation);
        // Emptied for each case, so the comparison below also proves that one click makes exactly
        // one engine.
        printed.clear();
        ASSERT_TRUE(doc->printform(QStringLiteral("ZBIR")));
        auto* pm = qobject_cast<framework::xfrmstdprint*>(doc->oprintobject.data());
        ASSERT_TRUE(pm);
        // The choice is checked through the button a user would press: the click makes the manager
        // create its engine, which notes what it was given.
        pm->printbutton()->click();
        EXPECT_EQ(printed, QStringList{QString::fromLatin1(c.printed)}) << c.workstation;
        pm->release();
    }
    // WS2 and WS1 both had a row already, so printing must find those and not append its own.
    EXPECT_EQ(stored(QStringLiteral("prn_path"), QStringLiteral("owner_id")).size(), 2) << "no row added";
}

} // namespace
