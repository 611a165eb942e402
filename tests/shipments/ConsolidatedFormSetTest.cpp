// The consolidated form sets through the framework's tasks: the lists of each
// direction, "Pošiljke", numbered single shipments that keep the header's totals
// and count in the write of the single shipment, deletes, failed saves and the VOLB
// import kept for the header it was read on.

#include "tests/shipments/ConsolidatedFixture.h"

#include "shipments/DriverBox.h"
#include "shipments/PickedShipmentCopy.h"
#include "shipments/VatBreakdownPrintData.h"
#include "shipments/volb_import/VolbPartyResolver.h"

#include "framework/procs/CodePage1250.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace shiptest {
namespace {

using shipments::ConsolidatedFormSet;
using platform::Value;

// Works the form set by its tasks and bound boxes, then reads stored rows back to check that a
// single shipment and its header's totals are written together or not at all. The usual path is to
// stand on a header, EDIT it, let POSILJKE save it and show its list, and run NEW, EDIT or DELETE
// there. Totals move by differences from the stored figures and are not summed again, which the
// expected numbers rest on. Conflicts come from changes made outside the form set, some by this
// program started again as a worker. The last tests check copy rules on small arrays.
const QString Items = ConsolidatedFormSet::Items;
const QString Header = ConsolidatedFormSet::Header;

// Leaves the cursor on the first header, whatever was current before, so a test that needs a
// certain header has to stand on it again afterwards.
QStringList headersListed(ConsolidatedFormSet* fs)
{
    QStringList out;
    platform::Cursor& c = *fs->header();
    for (c.goTop(); !c.eof(); c.skip())
        out << c.value(u"pozicija").text().trimmed();
    c.goTop();
    return out;
}

QStringList itemsListed(ConsolidatedFormSet* fs)
{
    QStringList out;
    platform::Cursor& c = *fs->items();
    // The current single shipment is put back after the walk, unlike in `headersListed`, so the
    // check does not change which row the next task acts on.
    const qint64 at = c.recno();
    for (c.goTop(); !c.eof(); c.skip())
        out << c.value(u"id_pojpos").text().trimmed();
    c.goRecord(at);
    return out;
}

TEST_F(ConsolidatedTest, EachDirectionListsItsHeadersAndPosiljkeShowsTheirSingleShipments)
{
    ConsolidatedFormSet* in = open("zbpos_z");
    EXPECT_EQ(headersListed(in), QStringList({"ZB-1", "ZB-2"}));
    EXPECT_TRUE(in->frmBrowse()->visible());
    EXPECT_FALSE(in->itembrowse()->visible());
    posiljke(in, "ZB-1");
    EXPECT_TRUE(in->itembrowse()->visible());
    EXPECT_TRUE(in->frmData()->visible()) << "the header form stays beside the list";
    EXPECT_EQ(itemsListed(in), QStringList({"ZB-1/ 1", "ZB-1/ 2"}));
    EXPECT_TEXT(in->itembrowse()->caption(), "Pregled pojedinačnih pošiljki");
    EXPECT_NE(in->frmData()->findChild<QWidget*>(QStringLiteral("cmdPojPos")), nullptr);
    // The form set is released before the other direction opens, so the two are not open side by
    // side.
    in->release();

    ConsolidatedFormSet* out = open("izbpos_z");
    EXPECT_EQ(headersListed(out), QStringList({"IZ-1"}));
    posiljke(out, "IZ-1");
    EXPECT_TRUE(itemsListed(out).isEmpty()) << "received rows are not dispatched ones";
    // the dispatch imports nothing
    bool asked = false;
    // The assignment records that the dialog was asked for and also returns true, as if a file had
    // been accepted. Only a task that never gets this far leaves `asked` false.
    out->importdialog = [&](QString&, QString&) { return asked = true; };
    out->frmData()->exectask(QStringLiteral("IMPORTDATA"));
    EXPECT_FALSE(asked);
}

TEST_F(ConsolidatedTest, ANewSingleShipmentIsNumberedAndMovesTheHeadersTotalsInItsOwnWrite)
{
    // The received header starts at 100,00 kg, 4 packages and a count of 2, so 20.50 kg and 3
    // packages give 120,50, 7 and 3. Changing the gross to 10.00 gives 120,50 - 20,50 + 10,00 =
    // 110,00 and leaves packages and count alone. The dispatched header starts without totals, so
    // its figures are those of the one new row.
    struct Case {
        const char* form;
        const char* position;
        QString* header;
        const char* mark;
        const char* link;
        const char* direction;
        const char* sign;
        const char* declaration;          // copied from the header at NEW
        QStringList afterNew;             // totals after the first save (20.50 kg, 3 packages)
        QStringList afterChange;          // after its gross changed to 10.00
    } cases[] = {
        {"zbpos_z", "ZB-1", &received, "ZB-1/ 3", "uq_iduzbpos", "ULAZ", "1", "CI-PR",
         {"120,50", "7", "120,50", "7", "3"}, {"110,00", "7", "110,00", "7", "3"}},
        {"izbpos_z", "IZ-1", &dispatched, "IZ-1/ 1", "uq_idizbpos", "IZLAZ", "-1", "",
         {"20,50", "3", "20,50", "3", "1"}, {"10,00", "3", "10,00", "3", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        ConsolidatedFormSet* fs = open(c.form);
        posiljke(fs, c.position);
        fs->itembrowse()->exectask(QStringLiteral("NEW"));
        ASSERT_TRUE(fs->itemdata()->visible());
        EXPECT_TEXT(itembox(fs, "ID_pojpos1")->value().text().trimmed(), c.mark);
        EXPECT_TEXT(field(fs->items(), "ci_prijave_id"), c.declaration);
        // Set through the boxes and not on the cursor, because the warehouse values checked next
        // follow from the box's change.
        itembox(fs, "BRUTTO1")->setvalue(Value(dec("20.50")));
        itembox(fs, "BROJKOLETA1")->setvalue(Value(3));
        EXPECT_TEXT(field(fs->items(), "sklbrutto"), "20,50") << "the gross follows into the warehouse";
        EXPECT_TEXT(field(fs->items(), "sklbrkol"), "3");
        // Taken while the new row is still current; after the save the stored row is found by this
        // key.
        const QString id = field(fs->items(), "uq_id");
        fs->itemdata()->exectask(QStringLiteral("SAVE"));
        EXPECT_FALSE(fs->itemdata()->lupdated()) << sink.texts().join(u'\n').toStdString();
        EXPECT_TRUE(fs->itembrowse()->visible());
        EXPECT_EQ(totals(*c.header), c.afterNew);
        // The header's open buffer has to move along with the stored row, or the form would go on
        // showing the old count.
        EXPECT_TEXT(field(fs->header(), "pristiglo_posiljki"), c.afterNew.last()) << "the form shows the count";
        EXPECT_TEXT(stored("pojpos_z", id, c.link), *c.header);
        EXPECT_TEXT(stored("pojpos_z", id, "id_pojpos"), c.mark);
        EXPECT_TEXT(stored("pojpos_z", id, "oper_id"), c.direction);
        EXPECT_TEXT(stored("pojpos_z", id, "oper_sign"), c.sign);
        EXPECT_TEXT(stored("pojpos_z", id, "logstatcode"), "010");
        // saved again unchanged, then with another gross
        fs->itembrowse()->exectask(QStringLiteral("EDIT"));
        // Saving an unchanged row must add a difference of zero. Adding its values again would
        // give 141,00 kg here for the received header.
        fs->itemdata()->exectask(QStringLiteral("SAVE"));
        EXPECT_EQ(totals(*c.header), c.afterNew);
        fs->itembrowse()->exectask(QStringLiteral("EDIT"));
        itembox(fs, "BRUTTO1")->setvalue(Value(dec("10")));
        fs->itemdata()->exectask(QStringLiteral("SAVE"));
        EXPECT_EQ(totals(*c.header), c.afterChange);
        fs->release();
    }
}

// The header ZB-2 already has a single shipment of 1 package, but no stored package total. The
// typed 50 becomes 50 + 3 = 53 and not 54 or 4, since only the saved row's own change is added.
// The count goes from the stored 1 to 2 in the same way.
TEST_F(ConsolidatedTest, ATypedBaseIsWhatTheNextSingleShipmentAddsTo)
{
    ConsolidatedFormSet* fs = open("zbpos_z");
    ASSERT_TRUE(standOn(fs, "ZB-2"));
    fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
    ASSERT_NE(box(fs, Header, "PRISTIGLO_KOLETA1"), nullptr);
    box(fs, Header, "PRISTIGLO_KOLETA1")->setvalue(Value(50));
    // POSILJKE writes the typed base before the list opens, so the next single shipment adds to a
    // stored 50.
    fs->frmData()->exectask(QStringLiteral("POSILJKE"));
    EXPECT_TEXT(stored("zbpos_z", other, "pristiglo_koleta"), "50");
    fs->itembrowse()->exectask(QStringLiteral("NEW"));
    itembox(fs, "BROJKOLETA1")->setvalue(Value(3));
    fs->itemdata()->exectask(QStringLiteral("SAVE"));
    EXPECT_TEXT(stored("zbpos_z", other, "pristiglo_koleta"), "53");
    EXPECT_TEXT(stored("zbpos_z", other, "pristiglo_posiljki"), "2");
}

// Here the header's own save has to write the new rows under it as well and count both of them,
// though neither passed through the item form.
TEST_F(ConsolidatedTest, AHeaderSaveWritesItsPendingSingleShipmentsWithTheirTotals)
{
    ConsolidatedFormSet* fs = open("zbpos_z");
    ASSERT_TRUE(standOn(fs, "ZB-2"));
    fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
    box(fs, Header, "INOSPED_POZICIJA1")->setvalue(Value(QStringLiteral("NOVA")));
    platform::Cursor& i = *fs->items();
    for (const char* gross : {"2", "3"}) {
        ASSERT_TRUE(i.append());
        // The link to the header is set by hand, as these rows are appended straight to the cursor
        // and no NEW task fills them in.
        i.setValue(u"uq_iduzbpos", Value(other));
        i.setValue(u"brutto", Value(dec(gross)));
        i.setValue(u"brkoleta", Value(1));
    }
    fs->frmData()->exectask(QStringLiteral("SAVE"));
    EXPECT_FALSE(fs->frmData()->lupdated()) << sink.texts().join(u'\n').toStdString();
    EXPECT_EQ(count("pojpos_z"), 5);
    // The totals grow by 2 + 3 = 5,00 kg and 1 + 1 = 2 packages, and the count by two from 1. The
    // warehouse figures stay at zero, because values set on the cursor do not pass through the
    // boxes that copy them there. The row already under ZB-2, with 7 kg, is not added in, as its
    // header never had it in the totals.
    EXPECT_EQ(totals(other), QStringList({"5,00", "2", "0,00", "0", "3"}));
    EXPECT_TEXT(stored("zbpos_z", other, "inosped_pozicija"), "NOVA");
}

TEST_F(ConsolidatedTest, DeletingASingleShipmentIsAskedAndTakesItsValuesOffTheHeader)
{
    ConsolidatedFormSet* fs = open("zbpos_z");
    posiljke(fs, "ZB-1");
    ASSERT_TEXT(field(fs->items(), "id_pojpos"), "ZB-1/ 1");
    // 7 refuses the question and 6 accepts it. The refusal has to leave all three rows in the
    // table.
    sink.answer = 7;
    fs->itembrowse()->exectask(QStringLiteral("DELETE"));
    EXPECT_TRUE(sink.texts().join(u'\n').contains(u"Želite obrisati podatak ?"));
    EXPECT_EQ(count("pojpos_z"), 3);
    sink.answer = 6;
    fs->itembrowse()->exectask(QStringLiteral("DELETE"));
    EXPECT_TEXT(stored("pojpos_z", receivedItems[0], "uq_id"), "<none>");
    // The first row had 60 kg and 3 packages: 100 - 60 = 40,00 and 4 - 3 = 1, in the arrived and
    // the warehouse figures alike.
    EXPECT_EQ(totals(received), QStringList({"40,00", "1", "40,00", "1", "1"}));
    // Needs no new positioning: after the first delete the list stands on the remaining row, and
    // this one takes the header down to zero.
    fs->itembrowse()->exectask(QStringLiteral("DELETE"));
    EXPECT_EQ(totals(received), QStringList({"0,00", "0", "0,00", "0", "0"}));
    EXPECT_TEXT(stored("pojpos_z", otherItem, "id_pojpos"), "ZB-2/ 1");
}

// The delete starts from the header list, with the item list never opened, and still has to take
// the two rows linked to ZB-1. The row under ZB-2 shows that the link decides and not the whole
// table.
TEST_F(ConsolidatedTest, AHeaderDeleteTakesOnlyItsOwnSingleShipments)
{
    ConsolidatedFormSet* fs = open("zbpos_z");
    ASSERT_TRUE(standOn(fs, "ZB-1"));
    fs->frmBrowse()->exectask(QStringLiteral("DELETE"));
    EXPECT_TEXT(stored("zbpos_z", received, "uq_id"), "<none>");
    for (const QString& i : receivedItems)
        EXPECT_TEXT(stored("pojpos_z", i, "uq_id"), "<none>");
    EXPECT_TEXT(stored("pojpos_z", otherItem, "id_pojpos"), "ZB-2/ 1");
    EXPECT_EQ(headersListed(fs), QStringList({"ZB-2"}));
}

TEST_F(ConsolidatedTest, AFailedSingleShipmentSaveWritesNothingAndKeepsTheEdits)
{
    // Two ways for the save to fail: a script that returns false, and a header row changed
    // elsewhere since it was read. The script case comes first and leaves the data as it was, so
    // the second starts from the same totals; the second ends with a row saved.
    struct Case {
        const char* name;
        const char* script;   // the BEFORESAVE script that refuses; none: another workstation's header change
    } cases[] = {{"script", "ZBPOS;ULAZ;BEFORESAVE"}, {"stale header", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString script;
        if (c.script)
            script = addRow(tdb.db(), "scripts", {{"script_id", c.script}, {"scr_code", "return false"}});
        ConsolidatedFormSet* fs = open("zbpos_z");
        posiljke(fs, "ZB-1");
        const QStringList before = totals(received);
        fs->itembrowse()->exectask(QStringLiteral("NEW"));
        itembox(fs, "BRUTTO1")->setvalue(Value(dec("5")));
        itembox(fs, "OPISROBE1")->setvalue(Value(QStringLiteral("Novi opis")));
        // Changed only after the form set has read the header, so its copy is out of date when the
        // save comes to write the totals. The changed field is not one the form set writes here.
        if (!c.script)
            changeElsewhere("zbpos_z", received, "inosped_pozicija", Value(QStringLiteral("DRUGA")));
        fs->itemdata()->exectask(QStringLiteral("SAVE"));
        EXPECT_TRUE(fs->itemdata()->lupdated());
        EXPECT_TRUE(fs->itemdata()->visible());
        EXPECT_TRUE(fs->itemdata()->caption().startsWith(u"* "));
        // With edits pending the list must not move to another row, or the unsaved single shipment
        // would be left behind.
        EXPECT_EQ(fs->getdatasourceprop(Items, QStringLiteral("LCANNAVIGATE")), Value(false));
        EXPECT_TEXT(itembox(fs, "OPISROBE1")->value().text(), "Novi opis");
        EXPECT_EQ(count("pojpos_z"), 3);
        EXPECT_EQ(totals(received), before);
        // The failed save has to take its 5 kg back out of the header's buffer. If 105,00 stayed
        // there, the retry would add to it and store 110,00.
        EXPECT_TEXT(field(fs->header(), "pristiglo_brutto"), "100,00") << "the header's buffer as stored";
        if (!c.script) {
            EXPECT_FALSE(sink.texts().isEmpty()) << "the clerk is told why";
            // the retry counts the single shipment once
            fs->itemdata()->exectask(QStringLiteral("SAVE"));
            EXPECT_FALSE(fs->itemdata()->lupdated()) << sink.texts().join(u'\n').toStdString();
            EXPECT_EQ(totals(received), QStringList({"105,00", "4", "105,00", "4", "3"}));
            EXPECT_TEXT(stored("zbpos_z", received, "inosped_pozicija"), "DRUGA");
        } else {
            // REVERT drops the unsaved row, so the list is back to the two stored ones.
            fs->itemdata()->exectask(QStringLiteral("REVERT"));
            EXPECT_EQ(itemsListed(fs), QStringList({"ZB-1/ 1", "ZB-1/ 2"}));
            // The refusing script is removed through a session of its own, since it would stop the
            // save of the next case too.
            platform::DataSession s(tdb.db());
            s.use(QStringLiteral("scripts"), QStringLiteral("scripts"));
            s.cursor(u"scripts")->zap();
        }
        // Emptied for the next case, which checks that its own failure gave a message.
        sink.clear();
        fs->release();
    }
}

// Gives every party the same key.
class OneKey : public shipments::VolbPartyResolver {
public:
    // Answers at once with a key that the test adds to `imenik`, so the import never has to wait
    // for a choice of party.
    void resolve(shipments::VolbParty& p) override
    {
        p.ourid = QStringLiteral("SAVA-UVOZ");
        p.ok = true;
    }
};

TEST_F(ConsolidatedTest, AVolbImportIsAppliedOnceAndOnlyUnderTheHeaderItWasReadOn)
{
    addRow(tdb.db(), "imenik", {{"skr_naziv", "SAVA-UVOZ"}, {"naziv", "Sava Uvoz d.o.o."}});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("posiljke.txt"));
    {
        // Builds one fixed-column line: a six-character start, blanks up to the field, then the
        // text from column `pos`, counted from 1. For `pos` 94 and nine characters the line is
        // padded to 93 + 9 = 102, and the text fills columns 94 to 102. The padding comes first
        // because `replace` needs those columns to exist.
        const auto rec = [](const char* item, int pos, const QString& text) {
            QString line = QStringLiteral("%1%2").arg(QStringLiteral("D00"), QString::fromLatin1(item).leftJustified(3));
            line = line.leftJustified(pos - 1 + text.size(), u' ');
            line.replace(pos - 1, text.size(), text);
            return *framework::CodePage1250::encode(line) + "\r\n";
        };
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rec("1", 94, QStringLiteral("000012500")));
        f.write(rec("2", 10, QStringLiteral("   2")));
    }
    // The form set gets only a pointer to this object, so it has to live as long as an import may
    // ask for it.
    OneKey clerk;
    ConsolidatedFormSet* fs = open("zbpos_z");
    fs->mappingfolder = dir.path();
    fs->partyresolver = [&clerk]() -> shipments::VolbPartyResolver* { return &clerk; };
    fs->importdialog = [&](QString& format, QString& name) {
        format = QStringLiteral("VOLB");
        name = file;
        return true;
    };
    ASSERT_TRUE(standOn(fs, "ZB-1"));
    fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
    // Reads the file into `ImportObject` and writes no row. The rows are added at a later
    // "Pošiljke", and only on the header that was current here.
    fs->frmData()->exectask(QStringLiteral("IMPORTDATA"));
    ASSERT_TRUE(fs->ImportObject().has_value()) << sink.texts().join(u'\n').toStdString();
    EXPECT_EQ(count("pojpos_z"), 3) << "reading writes nothing";

    // another header current at "Pošiljke": told, nothing added, the import kept
    posiljke(fs, "ZB-2");
    EXPECT_FALSE(sink.texts().isEmpty());
    EXPECT_EQ(count("pojpos_z"), 3);
    EXPECT_TRUE(fs->ImportObject().has_value());

    // stopped by the clerk half way: nothing written, the import kept
    fs->itembrowse()->exectask(QStringLiteral("EXIT"));
    // The earlier message is cleared, so the check below sees whether the stop itself gives one;
    // it must not.
    sink.clear();
    QList<int> shown;
    // The returned value says whether to go on. The call with 0 of 2 returns true and the one with
    // 1 of 2 returns false, so the import stops between its two single shipments.
    fs->importprogress = [&](int done, int total) {
        shown << done << total;
        return done < 1;
    };
    posiljke(fs, "ZB-1");
    EXPECT_EQ(shown, QList<int>({0, 2, 1, 2}));
    EXPECT_EQ(count("pojpos_z"), 3);
    // Stopping half way counts as doing nothing: the totals stay as they were, and the import can
    // be applied later from its start.
    EXPECT_EQ(totals(received), QStringList({"100,00", "4", "100,00", "4", "2"}));
    EXPECT_TRUE(fs->ImportObject().has_value());
    EXPECT_TRUE(sink.texts().isEmpty());

    // Without the callback nothing stops the import, and the same "Pošiljke" now runs to its end.
    fs->importprogress = {};
    fs->itembrowse()->exectask(QStringLiteral("EXIT"));
    posiljke(fs, "ZB-1");
    EXPECT_FALSE(fs->ImportObject().has_value());
    EXPECT_EQ(itemsListed(fs), QStringList({"ZB-1/ 1", "ZB-1/ 2", "ZB-1/ 3", "ZB-1/ 4"}));
    // The file's 000012500 is read as 12,50 kg, so 100 + 12,50 = 112,50; its 2 packages give 4 + 2
    // = 6, and two new rows raise the count to 4.
    EXPECT_EQ(totals(received), QStringList({"112,50", "6", "112,50", "6", "4"}));
    // The import was dropped once it was applied, so opening the same header again finds nothing
    // to add.
    posiljke(fs, "ZB-1");
    EXPECT_EQ(count("pojpos_z"), 5) << "applied once";
}

// The worker "consolidated-save-item" of a second workstation, args: the database
// config, the uq_id of a received header and a gross; adds a single shipment of that
// gross under the header through the form set and saves it. 0 when saved.
int saveItem(const QStringList& a)
{
    platform::EngineError e;
    auto db = platform::Database::open(testsupport::TestDatabase::configFromText(a.value(0)),
                                       testsupport::catalogWith({}), &e);
    if (!db)
        return 2;
    // The worker is a process of its own and has to set up the context, sink and form set registry
    // itself before it can open a form set.
    framework::FrameworkContext& ctx = framework::FrameworkContext::instance();
    mdtest::AnsweringSink sink;
    ctx.setDatabase(db.get());
    ctx.setSink(&sink);
    shipments::ShipmentFormSets::registerAll();
    // The exit code tells the failures apart: 2 for no database, 3 for a form set that did not
    // open, 4 for a save that left edits pending.
    int rc = 3;
    if (auto* fs = dynamic_cast<ConsolidatedFormSet*>(framework::FormSetRegistry::instance().open(QStringLiteral("zbpos_z")))) {
        for (fs->movefirst(); !fs->header()->eof() && fs->header()->value(u"uq_id").text().trimmed() != a.value(1);)
            fs->movenext();
        fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
        fs->frmData()->exectask(QStringLiteral("POSILJKE"));
        fs->itembrowse()->exectask(QStringLiteral("NEW"));
        if (auto* b = dynamic_cast<framework::DataBoundControl*>(fs->box(Items, u"BRUTTO1")))
            b->setvalue(Value(*platform::Decimal::parse(a.value(2))));
        fs->itemdata()->exectask(QStringLiteral("SAVE"));
        rc = fs->itemdata()->lupdated() ? 4 : 0;
        fs->release();
    }
    // No event loop runs here, so deletions put off by the release are carried out now, while the
    // database and the sink still exist. After that the context lets go of both pointers before
    // the locals they point to are destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ctx.setSink(nullptr);
    ctx.setDatabase(nullptr);
    return rc;
}

// Runs during static initialisation, so the names are known when this program is started again
// with `--worker`. The constant itself only gives the lambda a reason to run.
const bool registered = [] {
    testsupport::registerWorker(QStringLiteral("consolidated-save-item"), saveItem);
    testsupport::registerWorker(QStringLiteral("change-field"), mdtest::changeField);
    return true;
}();

// Starts this same executable as the second workstation and waits for it, so its save is complete
// when the call returns. A worker that does not start or finish within 60 seconds gives -1, which
// differs from the worker's own codes.
int saveItemElsewhere(testsupport::TestDatabase& tdb, const QString& header, const char* gross)
{
    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(testsupport::selfExecutable(), {QStringLiteral("--worker"), QStringLiteral("consolidated-save-item"),
                                                 tdb.configText(), header, QString::fromLatin1(gross)});
    if (!worker.waitForFinished(60000))
        return -1;
    return worker.exitCode();
}

TEST_F(ConsolidatedTest, TwoWorkstationsSavingSingleShipmentsOfOneHeader)
{
    ConsolidatedFormSet* fs = open("zbpos_z");
    posiljke(fs, "ZB-1");
    // The new row is begun before the other workstation saves, so this form set holds the header
    // as it was at 100,00.
    fs->itembrowse()->exectask(QStringLiteral("NEW"));
    itembox(fs, "BRUTTO1")->setvalue(Value(dec("5")));
    // the other workstation saves one first: the header moves there
    ASSERT_EQ(saveItemElsewhere(tdb, received, "7"), 0);
    EXPECT_EQ(totals(received), QStringList({"107,00", "4", "107,00", "4", "3"}));
    fs->itemdata()->exectask(QStringLiteral("SAVE"));
    EXPECT_TRUE(fs->itemdata()->lupdated()) << "the second save fails on the header";
    EXPECT_FALSE(sink.texts().isEmpty()) << "the clerk is told";
    EXPECT_EQ(count("pojpos_z"), 4);
    // The refused save leaves the other workstation's 100 + 7 = 107,00 in place. Writing from the
    // old copy would have stored 105,00 and lost its row from the count.
    EXPECT_EQ(totals(received), QStringList({"107,00", "4", "107,00", "4", "3"}));
    EXPECT_TEXT(field(fs->items(), "brutto"), "5,00") << "the edits stay";
    fs->itemdata()->exectask(QStringLiteral("SAVE"));
    EXPECT_FALSE(fs->itemdata()->lupdated()) << sink.texts().join(u'\n').toStdString();
    // The retry starts from the fresh header: 107 + 5 = 112,00 and 3 + 1 = 4. Neither side typed
    // packages, so these stay at 4.
    EXPECT_EQ(totals(received), QStringList({"112,00", "4", "112,00", "4", "4"})) << "the retry counts once";
}

TEST_F(ConsolidatedTest, AStaleSingleShipmentFailsTheHeaderSaveAndKeepsEveryEdit)
{
    ConsolidatedFormSet* fs = open("zbpos_z");
    posiljke(fs, "ZB-1");
    // The item list is closed first, so that the save below is the header form's and has to write
    // the pending single shipment along with it.
    fs->itembrowse()->exectask(QStringLiteral("EXIT"));
    // a header edit and a pending edit of its first single shipment
    box(fs, Header, "INOSPED_POZICIJA1")->setvalue(Value(QStringLiteral("NOVA")));
    fs->items()->goTop();
    ASSERT_TRUE(fs->items()->setValue(u"napomena", Value(QStringLiteral("na čekanju"))));
    // Another field of the same row is changed, not the one edited here: the conflict is found for
    // the row, even though the two edits do not overlap.
    ASSERT_EQ(mdtest::changeInAnotherProcess(tdb, "pojpos_z", receivedItems[0], "obr_kg", "11"), 0);
    fs->frmData()->exectask(QStringLiteral("SAVE"));
    EXPECT_TRUE(fs->frmData()->lupdated());
    EXPECT_FALSE(sink.texts().isEmpty()) << "the clerk is told";
    // The header itself was not stale, yet it must not be stored when its single shipment fails;
    // both go in one write or neither does.
    EXPECT_TEXT(stored("zbpos_z", received, "inosped_pozicija"), "");
    EXPECT_TEXT(stored("pojpos_z", receivedItems[0], "napomena"), "");
    EXPECT_TEXT(field(fs->header(), "inosped_pozicija"), "NOVA");
    // Back to the first row before reading, since the pending note belongs to that single
    // shipment.
    fs->items()->goTop();
    EXPECT_TEXT(field(fs->items(), "napomena"), "na čekanju");
    EXPECT_TRUE(fs->items()->hasPendingChanges());
}

TEST_F(ConsolidatedTest, TheBreakdownOfTheReceivedListsAndTheStatusesAPrintMoves)
{
    // ZB-1 has two single shipments, so the first list gives a row for each, while the second
    // gives one row. The third builds no breakdown, which the check turns into -1.
    struct Case {
        const char* id;
        int rows;   // of the breakdown's print data; -1 none built
    } cases[] = {{"ZBIRPTVDOK", 2}, {"POJEDPTVDOK", 1}, {"ZBIROBAVPRIS", -1}};
    ConsolidatedFormSet* fs = open("zbpos_z");
    posiljke(fs, "ZB-1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The ids are passed here padded with blanks to 20 characters.
        const QString id = QString::fromLatin1(c.id).leftJustified(20);
        EXPECT_TRUE(fs->openprintdata(id));
        platform::Cursor* p = fs->datasession()->cursor(shipments::VatBreakdownPrintData::Cursor);
        EXPECT_EQ(p ? int(p->count()) : -1, c.rows);
        // Closed before the next id, so that the last case really finds no cursor and not the one
        // left by the case before.
        EXPECT_TRUE(fs->closeprintdata(id));
    }
    // the header list's print moves the header and its single shipments to 020, not the other header's
    changeElsewhere("pojpos_z", receivedItems[1], "logstatcode", Value(QStringLiteral("030")));
    fs->printedforms({QStringLiteral("ZBIROBAVPRIS")});
    EXPECT_TEXT(stored("zbpos_z", received, "logstatcode"), "020");
    EXPECT_TEXT(stored("pojpos_z", receivedItems[0], "logstatcode"), "020");
    EXPECT_TEXT(stored("pojpos_z", receivedItems[1], "logstatcode"), "030");
    EXPECT_TEXT(stored("pojpos_z", otherItem, "logstatcode"), "010");
    fs->release();

    ConsolidatedFormSet* out = open("izbpos_z");
    posiljke(out, "IZ-1");
    // The call still succeeds for the dispatch; that nothing was built shows only in the missing
    // cursor.
    EXPECT_TRUE(out->openprintdata(QStringLiteral("POJEDPTVDOK").leftJustified(20)));
    EXPECT_EQ(out->datasession()->cursor(shipments::VatBreakdownPrintData::Cursor), nullptr)
        << "the dispatch offers no breakdown";
}

TEST_F(ConsolidatedTest, PosiljkeAfterAFailedHeaderSaveKeepsTheFormItsLockAndTheImport)
{
    // The script refuses the header's own save here, before any single shipment is touched.
    addRow(tdb.db(), "scripts", {{"script_id", "ZBPOS;ULAZ;BEFORESAVE"}, {"scr_code", "return false"}});
    ConsolidatedFormSet* fs = open("zbpos_z");
    fs->importdialog = [](QString& format, QString& name) {
        format = QStringLiteral("VOLB");
        name = QStringLiteral("/nema/takve/datoteke.txt");
        return true;
    };
    ASSERT_TRUE(standOn(fs, "ZB-1"));
    fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
    fs->frmData()->exectask(QStringLiteral("IMPORTDATA"));
    EXPECT_FALSE(fs->ImportObject().has_value()) << "a missing file keeps no import";
    EXPECT_TRUE(sink.texts().join(u'\n').contains(u"datoteke.txt")) << "the message names the file";
    // This edit gives "Pošiljke" something to save. When the save is refused, the item list must
    // stay closed, as it would otherwise open over a header that is not stored.
    box(fs, Header, "INOSPED_POZICIJA1")->setvalue(Value(QStringLiteral("NOVA")));
    fs->frmData()->exectask(QStringLiteral("POSILJKE"));
    EXPECT_FALSE(fs->itembrowse()->visible());
    EXPECT_TRUE(fs->frmData()->lupdated());
    EXPECT_EQ(fs->getdatasourceprop(Header, QStringLiteral("NDATAMANMODE")), Value(1));
    // The header stays in its edit with moving switched off, so the clerk cannot leave the unsaved
    // change by going to another row.
    EXPECT_EQ(fs->getdatasourceprop(Header, QStringLiteral("LCANNAVIGATE")), Value(false));
    EXPECT_TEXT(stored("zbpos_z", received, "inosped_pozicija"), "");
}

TEST(ConsolidatedDispatchCopy, TheWarehouseValuesGoIntoBothBoxesAndTheRestIsLeft)
{
    // The picked row has 120.00 and 5 as received and 90.00 and 4 in the warehouse. Both pairs of
    // boxes have to get the second pair, so the 120.00 and the 5 appear nowhere in the result.
    const char* columns[] = {"ID_KORIS", "ID_UVOZ", "BRUTTO", "BRKOLETA", "SKLBRUTTO", "SKLBRKOL", "VOLUMEN",
                             "ADR", "PARIT", "FAKVRIPOS", "ID_SCHOBR", "UQ_IDUZBPOS", "LOGSTATCODE"};
    const char* values[] = {"MAGNA", "SAVA-UVOZ", "120.00", "5", "90.00", "4", "2.5",
                            ".T.", "FCA", "1000,00|EUR", "SCH-1", "ZB-HDR", "030"};
    // The lookup result has the column names in row 0 and the values in row 1. The 13 is the
    // length of both lists above, so a column added there has to change it here and in the loop.
    framework::ValueArray picked(2, 13);
    for (int c = 0; c < 13; ++c) {
        picked.set(0, c, Value(QString::fromLatin1(columns[c])));
        picked.set(1, c, Value(QString::fromLatin1(values[c])));
    }
    QStringList copies;
    for (const shipments::PickedShipmentCopy::Copy& c :
         shipments::PickedShipmentCopy::copies(shipments::PickedShipmentCopy::table(u"izbpos_z"), picked))
        copies << c.box + u'=' + c.value.text();
    // The order of the copies is checked along with their values. The link, the status, the volume
    // and the ADR mark are not in the list: the new dispatch row must not take over the received
    // header or its 030.
    EXPECT_EQ(copies, QStringList({"ID_KORISNIK1=MAGNA", "ID_UVOZNIK1=SAVA-UVOZ", "sklbrutto1=90.00", "BRUTTO1=90.00",
                                   "sklbrkol1=4", "BROJKOLETA1=4", "PARITET_SIF1=FCA", "fakvripos=1000,00|EUR",
                                   "SCHEMA_OBR1=SCH-1"}));
}

TEST(DriverBoxRule, CarrierAndRegistrationsFromTheDriver)
{
    // a driver's lookup result set: names in the first row, values in the second
    const auto driver = [](const char* carrier, const char* truck, const char* trailer) {
        framework::ValueArray a(2, 4);
        const char* names[] = {"SIFRA", "PREV_ID", "VOZILO_REGBR", "VOZILO_REGBR_PR"};
        const char* values[] = {"VOZ-1", carrier, truck, trailer};
        for (int c = 0; c < 4; ++c) {
            a.set(0, c, Value(QString::fromLatin1(names[c])));
            a.set(1, c, Value(QString::fromLatin1(values[c])));
        }
        return a;
    };
    using Copy = shipments::DriverBox::Copy;
    // `carrierShown` is what the carrier box holds before the pick, and `copies` is what the rule
    // then wants written. An empty driver value gives no copy, so it never blanks a box, and
    // carriers that differ only in outer blanks count as the same. In the last case a search by
    // the beginning of a name would find `VOZILO_REGBR_PR` for the truck and fill the wrong box.
    struct Case {
        const char* name;
        framework::ValueArray driver;
        QString carrierShown;
        QList<Copy> copies;
    } cases[] = {
        {"a new carrier and both registrations", driver("JADRAN", "ZG-123-AB", "ZG-9-PR"), "",
         {{"prev_id1", "JADRAN"}, {"VOZILO_REGBR1", "ZG-123-AB"}, {"VOZILO_REGBR_PRIK1", "ZG-9-PR"}}},
        // compared exactly, not by prefix
        {"a carrier that begins the box's text", driver("JADRAN", "", ""), "JADRAN-TRANS", {{"prev_id1", "JADRAN"}}},
        {"the same carrier, blanks aside", driver("JADRAN ", "", ""), " JADRAN", {}},
        {"empty values leave the boxes", driver("", "", ""), "JADRAN-TRANS", {}},
        {"the truck's name never finds the trailer", driver("", "", "ZG-9-PR"), "",
         {{"VOZILO_REGBR_PRIK1", "ZG-9-PR"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stands in for the form: only the carrier box has a text, and any other box reads as
        // empty.
        const auto shown = [&](const QString& box) { return box == u"prev_id1" ? c.carrierShown : QString(); };
        EXPECT_EQ(shipments::DriverBox::copies(c.driver, shown), c.copies);
    }
}

} // namespace
} // namespace shiptest
