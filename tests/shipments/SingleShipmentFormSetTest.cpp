// The single and air shipment form sets and the two browsers through the
// framework's tasks, over a fixture with a row of every kind and direction: the
// rows each lists with the header that follows, adding, saving, reverting and
// deleting, a failed save, the moves the air forms refuse, print data and the
// statuses a print moves.

#include "tests/shipments/SingleShipmentFixture.h"

#include "shipments/VatBreakdownPrintData.h"

#include "framework/binding/xtxtbase.h"

using platform::Value;
using shipments::SingleShipmentFormSet;

namespace shiptest {
namespace {

// The seed gives eight shipments, and each case opens one form set by name and expects its share
// of them. PX-1 has the kind POJPOSX, which begins with POJPOS, so a filter that compared only the
// beginning of the kind would let it into pojpos_z and fail the first case. In posiljke it must
// appear.
TEST_F(SingleShipmentTest, EachListShowsOnlyItsRowsWithTheirOwnHeader)
{
    // marks and positions run in parallel: the entry at one index in both belongs to one shipment.
    // In posiljke the position ZB-1 stands twice because two shipments share that header.
    struct Case {
        const char* name;
        QStringList marks;       // listed, in table order
        QStringList positions;   // the header shown on each
    } cases[] = {
        {"pojpos_z", {"PJ-1"}, {"PJ-1"}},
        {"ipojpos_z", {"PI-1"}, {"PI-1"}},
        {"awbpos_z", {"ALP-23-00001-I"}, {"ALP-23-00001-I"}},
        {"iawbpos_z", {"ALP-23-00002-E"}, {"ALP-23-00002-E"}},
        {"awbposiljke", {"ALP-23-00001-I", "ALP-23-00002-E"}, {"ALP-23-00001-I", "ALP-23-00002-E"}},
        {"posiljke",
         {"ZB-1/ 1", "ZB-1/ 2", "IZ-1/ 1", "PJ-1", "PI-1", "ALP-23-00001-I", "ALP-23-00002-E", "PX-1"},
         {"ZB-1", "ZB-1", "IZ-1", "PJ-1", "PI-1", "ALP-23-00001-I", "ALP-23-00002-E", "PX-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SingleShipmentFormSet* fs = open(c.name);
        ASSERT_NE(fs, nullptr);
        // listed() walks the cursor itself and then goes back to the record it started from, so
        // the checks that follow still see the row the form set opened on.
        EXPECT_EQ(listed(fs), c.marks);
        // the list opens on the first row, its header on page 1
        EXPECT_TEXT(field(fs->shipments(), "id_pojpos"), c.marks.value(0));
        EXPECT_TEXT(box(fs, "POZICIJA1")->value().text().trimmed(), c.positions.value(0));
        // the toolbar's moves: page 1 shows each one's own header
        QStringList shown;
        // listed() moves the cursor directly, while these tasks go through the browse form as a
        // user's click does. Only this way shows that the header and its box follow each move.
        fs->frmBrowse()->exectask(QStringLiteral("MOVEFIRST"));
        for (int i = 0; i < c.marks.size(); ++i) {
            // The position is read before the move, so the MOVENEXT of the last pass, made on the
            // last row, has no effect on what was gathered.
            shown << box(fs, "POZICIJA1")->value().text().trimmed();
            fs->frmBrowse()->exectask(QStringLiteral("MOVENEXT"));
        }
        EXPECT_EQ(shown, c.positions);
        fs->release();
    }
}

// The added row fills neither uq_iduzbpos nor uq_idizbpos. The header cursor must then stand at
// its end and the box be empty; a header left over from the row before would be shown as if it
// belonged to this shipment.
TEST_F(SingleShipmentTest, ARowWhoseLinksNameNoHeaderShowsNoHeader)
{
    addRow(tdb.db(), "pojpos_z", {{"item_id", "POJPOS"}, {"oper_id", "ULAZ"}, {"id_pojpos", "SIROCE"}});
    SingleShipmentFormSet* fs = open("posiljke");
    // standOn() steps with movenext(), so the header is looked up again on the way. It returns
    // false when the mark isn't found, and the test stops there instead of checking another row.
    ASSERT_TRUE(standOn(fs, QStringLiteral("SIROCE")));
    EXPECT_TRUE(fs->headers()->eof());
    EXPECT_TEXT(box(fs, "POZICIJA1")->value().text().trimmed(), "");
}

// NEW adds a row to both tables in the session, and REVERT must take back both. The air browser
// isn't among the names because it adds nothing, which a later test covers.
TEST_F(SingleShipmentTest, NewThenRevertLeavesNothing)
{
    for (const char* name : {"pojpos_z", "ipojpos_z", "posiljke", "awbpos_z", "iawbpos_z"}) {
        SCOPED_TRACE(name);
        // The counts are taken anew for each form set, before NEW, and compared after REVERT, so a
        // row left behind in either table shows under the name that left it.
        const qint64 shipments = count("pojpos_z");
        const qint64 headers = count("zbpos_z");
        SingleShipmentFormSet* fs = open(name);
        fs->frmBrowse()->exectask(QStringLiteral("NEW"));
        EXPECT_TRUE(fs->frmData()->visible());
        EXPECT_TRUE(fs->frmData()->lupdated());
        EXPECT_TRUE(fs->frmData()->caption().startsWith(u"* "));
        // NDATAMANMODE is 2 while a new row is being entered, 1 while an existing one is edited
        // and 0 when neither is going on. LCANNAVIGATE is false for as long as the new shipment is
        // open.
        EXPECT_EQ(fs->getdatasourceprop(SingleShipmentFormSet::Shipment, QStringLiteral("NDATAMANMODE")), Value(2));
        EXPECT_EQ(fs->getdatasourceprop(SingleShipmentFormSet::Shipment, QStringLiteral("LCANNAVIGATE")), Value(false));
        // A row that is added but not yet saved has a negative record number. Checking both
        // cursors shows that the header was added together with the shipment and that neither has
        // reached its table.
        EXPECT_LT(fs->shipments()->recno(), 0);
        EXPECT_LT(fs->headers()->recno(), 0);
        fs->frmData()->exectask(QStringLiteral("REVERT"));
        EXPECT_FALSE(fs->frmData()->lupdated());
        EXPECT_FALSE(fs->shipments()->hasPendingChanges());
        EXPECT_FALSE(fs->headers()->hasPendingChanges());
        EXPECT_EQ(count("pojpos_z"), shipments);
        EXPECT_EQ(count("zbpos_z"), headers);
        // Both sources must return to mode 0 and be free to move. If the header alone stayed
        // locked, the list would look idle and still refuse to leave the row.
        for (const QString& a : {SingleShipmentFormSet::Shipment, SingleShipmentFormSet::Header}) {
            EXPECT_EQ(fs->getdatasourceprop(a, QStringLiteral("NDATAMANMODE")), Value(0)) << a.toStdString();
            EXPECT_EQ(fs->getdatasourceprop(a, QStringLiteral("LCANNAVIGATE")), Value(true)) << a.toStdString();
        }
        fs->release();
    }
}

// Follows one new shipment per form set from NEW to the tables: NEW gives both rows their ids,
// link and defaults, and SAVE must store them with kind, direction, sign, status, marks and
// counts.
TEST_F(SingleShipmentTest, NewAndSaveGiveBothRowsTheirCodesLinksAndCounters)
{
    // The texts are compared as stored() gives them, so numbers are text too. The fields nobody
    // fills show how marks are built: with a blank position an air import's is just "-I", an
    // export's "-E", and the browser's first shipment is marked "/ 1", the shape of the seeded
    // "ZB-1/ 1" without its "ZB-1".
    struct Case {
        const char* name;
        const char* kind;        // of both rows ("" the browser stamps nothing)
        const char* direction;
        const char* sign;
        const char* status;
        const char* link;        // the shipment's field that names its new header
        const char* position;    // of the new header
        const char* mark;        // of the new shipment
        const char* arrived;     // the header's counts after the save
        const char* declared;
        const char* office;      // border office and transport code
        const char* transport;
    } cases[] = {
        {"pojpos_z", "POJPOS", "ULAZ", "1", "010", "uq_iduzbpos", "", "", "1", "1", "", ""},
        {"ipojpos_z", "POJPOS", "IZLAZ", "-1", "010", "uq_idizbpos", "", "", "1", "0", "", ""},
        {"posiljke", "", "", "0", "", "uq_iduzbpos", "", "/ 1", "1", "0", "", ""},
        {"awbpos_z", "AWBPOS", "ULAZ", "1", "010", "uq_iduzbpos", "-I", "", "1", "1", "41017", "40"},
        // the export's arrived count follows its declared one, the table's default
        {"iawbpos_z", "AWBPOS", "IZLAZ", "-1", "010", "uq_idizbpos", "-E", "", "0", "0", "41017", "40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SingleShipmentFormSet* fs = open(c.name);
        fs->frmBrowse()->exectask(QStringLiteral("NEW"));
        // Both ids exist as soon as NEW has run. They are kept here because after the save the
        // rows are looked up in the tables by id, wherever the cursors then stand.
        const QString shipment = field(fs->shipments(), "uq_id");
        const QString header = field(fs->headers(), "uq_id");
        EXPECT_FALSE(header.isEmpty());
        // The link is already set before the save. Incoming shipments and the browser's use
        // uq_iduzbpos, outgoing ones uq_idizbpos.
        EXPECT_TEXT(field(fs->shipments(), c.link), header);
        // The air defaults must be in the boxes right after NEW, where the clerk can see and
        // change them; the same values are looked for in the stored header further down.
        EXPECT_TEXT(box(fs, "CI_GRANICA_SIFRA1")->value().text().trimmed(), c.office);
        EXPECT_TEXT(box(fs, "VOZILO_VRSTA_ID1")->value().text().trimmed(), c.transport);
        fs->frmData()->exectask(QStringLiteral("SAVE"));
        EXPECT_FALSE(fs->frmData()->lupdated()) << sink.texts().join(u'\n').toStdString();
        for (const char* table : {"pojpos_z", "zbpos_z"}) {
            // The codes are expected to be equal in both tables, so one loop checks them and only
            // the id differs: the shipment's for pojpos_z, the header's for zbpos_z.
            const QString id = QLatin1StringView(table) == QLatin1StringView("pojpos_z") ? shipment : header;
            EXPECT_TEXT(stored(table, id, "item_id"), c.kind) << table;
            EXPECT_TEXT(stored(table, id, "oper_id"), c.direction) << table;
            EXPECT_TEXT(stored(table, id, "oper_sign"), c.sign) << table;
            EXPECT_TEXT(stored(table, id, "logstatcode"), c.status) << table;
        }
        EXPECT_TEXT(stored("pojpos_z", shipment, c.link), header);
        EXPECT_TEXT(stored("zbpos_z", header, "pozicija"), c.position);
        EXPECT_TEXT(stored("pojpos_z", shipment, "id_pojpos"), c.mark);
        EXPECT_TEXT(stored("zbpos_z", header, "pristiglo_posiljki"), c.arrived);
        EXPECT_TEXT(stored("zbpos_z", header, "prijavljeno_posiljki"), c.declared);
        EXPECT_TEXT(stored("zbpos_z", header, "ci_granica_id"), c.office);
        EXPECT_TEXT(stored("zbpos_z", header, "vozilo_vrsta_id"), c.transport);
        for (const QString& a : {SingleShipmentFormSet::Shipment, SingleShipmentFormSet::Header})
            EXPECT_EQ(fs->getdatasourceprop(a, QStringLiteral("NDATAMANMODE")), Value(0)) << a.toStdString();
        fs->release();
    }
}

// The form set stays open between the two additions, with the first header still at hand. The
// second NEW must add another one; if it took over the first, POS-1 would overwrite POS-0 and both
// ids would be equal.
TEST_F(SingleShipmentTest, TwoNewShipmentsHaveTwoHeaders)
{
    SingleShipmentFormSet* fs = open("pojpos_z");
    QStringList headers;
    for (int i = 0; i < 2; ++i) {
        fs->frmBrowse()->exectask(QStringLiteral("NEW"));
        box(fs, "POZICIJA1")->setvalue(Value(QStringLiteral("POS-%1").arg(i)));
        // The id is read while the new header is current, before SAVE can move or reload the
        // cursor.
        headers << field(fs->headers(), "uq_id");
        fs->frmData()->exectask(QStringLiteral("SAVE"));
        ASSERT_FALSE(fs->frmData()->lupdated());
    }
    EXPECT_NE(headers[0], headers[1]);
    EXPECT_TEXT(stored("zbpos_z", headers[0], "pozicija"), "POS-0");
    EXPECT_TEXT(stored("zbpos_z", headers[1], "pozicija"), "POS-1");
}

// The copying goes both ways. The header's vehicle registration goes down to the shipment, and the
// shipment's weights and package counts go up to the header. A value typed into a header field
// that is copied up is therefore lost: 9999 is entered as arrived weight and 130,00, the
// shipment's own, is stored.
TEST_F(SingleShipmentTest, ASaveCopiesTheHeaderAndTheShipmentOnEverySave)
{
    SingleShipmentFormSet* fs = open("pojpos_z");
    ASSERT_TRUE(standOn(fs, QStringLiteral("PJ-1")));
    fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
    box(fs, "VOZILO_REGBR1")->setvalue(Value(QStringLiteral("RI-777")));
    box(fs, "PRISTIGLO_BRUTTO1")->setvalue(Value(dec("9999")));
    // The announced count isn't copied from the shipment, which has 4 packages, so the typed 55
    // has to survive the save.
    box(fs, "PRIJAVLJENO_KOLETA1")->setvalue(Value(55));
    fs->frmData()->exectask(QStringLiteral("SAVE"));
    ASSERT_FALSE(fs->frmData()->lupdated());
    EXPECT_TEXT(stored("pojpos_z", single.shipment, "vozilo_regbr"), "RI-777");
    // the arrived and warehouse counters follow the shipment, the announced stay
    EXPECT_TEXT(stored("zbpos_z", single.header, "pristiglo_brutto"), "130,00");
    EXPECT_TEXT(stored("zbpos_z", single.header, "pristiglo_koleta"), "4");
    EXPECT_TEXT(stored("zbpos_z", single.header, "sklbrutto"), "120,50");
    EXPECT_TEXT(stored("zbpos_z", single.header, "sklbrkol"), "3");
    EXPECT_TEXT(stored("zbpos_z", single.header, "prijavljeno_koleta"), "55");
    EXPECT_TEXT(stored("zbpos_z", single.header, "zbirpos_id"), "PJ-1");
    // an emptied registration empties the copy
    fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
    // A copy that skipped blank values would leave RI-777 on the shipment after the header was
    // emptied.
    box(fs, "VOZILO_REGBR1")->setvalue(Value(QString()));
    fs->frmData()->exectask(QStringLiteral("SAVE"));
    EXPECT_TEXT(stored("pojpos_z", single.shipment, "vozilo_regbr"), "");
}

// The counterpart of the test above: the browsers store the two edits and copy nothing between the
// rows. Both use the same shipment in one database, so the second browser starts from the row as
// the first one saved it.
TEST_F(SingleShipmentTest, TheBrowsersSaveOnlyWhatTheClerkEdited)
{
    for (const char* name : {"posiljke", "awbposiljke"}) {
        SCOPED_TRACE(name);
        SingleShipmentFormSet* fs = open(name);
        ASSERT_TRUE(standOn(fs, QStringLiteral("ALP-23-00002-E")));
        fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
        // This box edits the header and the next one the shipment, so one save has to store a
        // change in each table.
        box(fs, "VOZILO_REGBR1")->setvalue(Value(QStringLiteral("MAWB")));
        box(fs, "OPISROBE1")->setvalue(Value(QStringLiteral("Cvijeće")));
        fs->frmData()->exectask(QStringLiteral("SAVE"));
        ASSERT_FALSE(fs->frmData()->lupdated());
        EXPECT_TEXT(stored("zbpos_z", airExport.header, "vozilo_regbr"), "MAWB");
        EXPECT_TEXT(stored("pojpos_z", airExport.shipment, "opirobe"), "Cvijeće");
        // no copy down, no stamp, no status
        EXPECT_TEXT(stored("pojpos_z", airExport.shipment, "vozilo_regbr"), "");
        EXPECT_TEXT(stored("pojpos_z", airExport.shipment, "oper_id"), "IZLAZ");
        EXPECT_TEXT(stored("pojpos_z", airExport.shipment, "logstatcode"), "020");
        EXPECT_TEXT(stored("pojpos_z", airExport.shipment, "brutto"), "130,00");
        EXPECT_TEXT(stored("zbpos_z", airExport.header, "pristiglo_posiljki"), "1");
        fs->release();
    }
}

// Each case answers the question twice on the same row: 7 must leave both rows in place, 6 must
// delete the shipment and, where headerGoes is set, its header. The cases share one database and
// each takes a different shipment, so none needs what another has deleted.
TEST_F(SingleShipmentTest, DeleteTakesTheOwnHeaderAndNeDeletesNothing)
{
    struct Case {
        const char* name;
        const char* mark;
        Seeded* row;
        bool headerGoes;
    } cases[] = {
        {"pojpos_z", "PJ-1", &single, true},
        {"ipojpos_z", "PI-1", &dispatched, true},
        {"awbpos_z", "ALP-23-00001-I", &airImport, true},
        {"awbposiljke", "ALP-23-00002-E", &airExport, true},
        {"posiljke", "PX-1", &longer, true},
        // a consolidated header stays with its other single shipments
        {"posiljke", "IZ-1/ 1", &dispatchedConsolidated, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.mark);
        SingleShipmentFormSet* fs = open(c.name);
        ASSERT_TRUE(standOn(fs, QString::fromLatin1(c.mark)));
        // The id is kept because the cursor no longer stands on this shipment once it is deleted.
        const QString shipment = field(fs->shipments(), "uq_id");
        sink.answer = 7;
        fs->frmBrowse()->exectask(QStringLiteral("DELETE"));
        EXPECT_TEXT(sink.texts().value(0), "Želite obrisati podatak ?");
        EXPECT_TEXT(stored("pojpos_z", shipment, "uq_id"), shipment);
        EXPECT_TEXT(stored("zbpos_z", c.row->header, "uq_id"), c.row->header);
        sink.answer = 6;
        fs->frmBrowse()->exectask(QStringLiteral("DELETE"));
        EXPECT_TEXT(stored("pojpos_z", shipment, "uq_id"), "<none>");
        EXPECT_TEXT(stored("zbpos_z", c.row->header, "uq_id"), c.headerGoes ? "<none>" : c.row->header);
        // The rule list must hold one entry after the delete, whichever way the header was
        // treated. A rule added or dropped for one delete and not put back would change what the
        // next one takes along.
        EXPECT_EQ(fs->aRefIntRules.size(), 1);
        // Without this the next case would find this case's question as the first recorded text.
        sink.clear();
        fs->release();
    }
    // the other single shipments and headers are there
    EXPECT_TEXT(stored("zbpos_z", consolidated.header, "uq_id"), consolidated.header);
    EXPECT_TEXT(stored("pojpos_z", consolidatedItems[0], "uq_id"), consolidatedItems[0]);
}

// Shipment and header are deleted together or not at all. The question is answered with the
// default 6, so the delete is really tried and fails on the shipment, which has changed since the
// form set read it.
TEST_F(SingleShipmentTest, ADeleteThatFailsTakesNeitherRow)
{
    for (const char* name : {"awbposiljke", "pojpos_z"}) {
        SCOPED_TRACE(name);
        // Each form set gets its own shipment, so the change made for the first doesn't disturb
        // the second.
        Seeded& row = QLatin1StringView(name) == QLatin1StringView("pojpos_z") ? single : airExport;
        SingleShipmentFormSet* fs = open(name);
        ASSERT_TRUE(standOn(fs, stored("pojpos_z", row.shipment, "id_pojpos")));
        // another workstation changes the shipment meanwhile
        changeElsewhere("pojpos_z", row.shipment, "napomena", Value(QStringLiteral("druga radna stanica")));
        fs->frmBrowse()->exectask(QStringLiteral("DELETE"));
        EXPECT_TEXT(stored("pojpos_z", row.shipment, "uq_id"), row.shipment);
        EXPECT_TEXT(stored("zbpos_z", row.header, "uq_id"), row.header);
        EXPECT_GE(sink.texts().size(), 2) << "the question, then why it failed";
        EXPECT_EQ(fs->aRefIntRules.size(), 1);
        // nothing of it stays pending for a later save
        EXPECT_FALSE(fs->shipments()->hasPendingChanges());
        // A delete of the header still pending here would go through with the next save, long
        // after the clerk was told that it failed.
        EXPECT_FALSE(fs->headers()->hasPendingChanges());
        EXPECT_TEXT(field(fs->shipments(), "uq_id"), row.shipment);
        EXPECT_TEXT(field(fs->headers(), "uq_id"), row.header);
        sink.clear();
        fs->release();
    }
}

// A save can be refused in two ways: by a BEFORESAVE script that returns false, or by a change
// made elsewhere to the same shipment. Either way the clerk's entries, the edit mode and the lock
// must stay, so that nothing has to be typed again.
TEST_F(SingleShipmentTest, AFailedSaveKeepsEveryEditModeAndLock)
{
    struct Case {
        const char* name;
        const char* mark;
        Seeded* row;
        // The script's name is made of kind, direction and event, so "POJPOS;ULAZ;BEFORESAVE"
        // concerns received single shipments.
        const char* script;   // the BEFORESAVE script that refuses; none: another workstation's change
    } cases[] = {
        {"pojpos_z", "PJ-1", &single, "POJPOS;ULAZ;BEFORESAVE"},
        {"ipojpos_z", "PI-1", &dispatched, nullptr},
        {"iawbpos_z", "ALP-23-00002-E", &airExport, "AWBPOS;IZLAZ;BEFORESAVE"},
        {"awbpos_z", "ALP-23-00001-I", &airImport, nullptr},
        {"posiljke", "PI-1", &dispatched, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString script;
        if (c.script)
            script = addRow(tdb.db(), "scripts", {{"script_id", c.script}, {"scr_code", "return false"}});
        SingleShipmentFormSet* fs = open(c.name);
        ASSERT_TRUE(standOn(fs, QString::fromLatin1(c.mark)));
        fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
        box(fs, "OPISROBE1")->setvalue(Value(QStringLiteral("Novi opis")));
        box(fs, "INOSPED_POZICIJA1")->setvalue(Value(QStringLiteral("NOVA")));
        // The note includes the form set's name because PI-1 is changed for two of the cases. The
        // same text a second time would leave the content of the row as it was.
        if (!c.script)
            changeElsewhere("pojpos_z", c.row->shipment, "napomena",
                            Value(QStringLiteral("druga radna stanica: ") + QLatin1StringView(c.name)));
        fs->frmData()->exectask(QStringLiteral("SAVE"));
        EXPECT_TRUE(fs->frmData()->lupdated());
        EXPECT_TRUE(fs->frmData()->visible());
        EXPECT_TRUE(fs->frmData()->caption().startsWith(u"* "));
        EXPECT_TEXT(field(fs->shipments(), "opirobe"), "Novi opis");
        EXPECT_TEXT(field(fs->headers(), "inosped_pozicija"), "NOVA");
        EXPECT_TEXT(box(fs, "OPISROBE1")->value().text(), "Novi opis");
        for (const QString& a : {SingleShipmentFormSet::Shipment, SingleShipmentFormSet::Header}) {
            // Mode 1 is the edit that was begun before the save. Both sources must still have it,
            // since a header that fell back to 0 would let the list move away from unsaved
            // entries.
            EXPECT_EQ(fs->getdatasourceprop(a, QStringLiteral("NDATAMANMODE")), Value(1)) << a.toStdString();
            EXPECT_EQ(fs->getdatasourceprop(a, QStringLiteral("LCANNAVIGATE")), Value(false)) << a.toStdString();
        }
        EXPECT_TEXT(stored("pojpos_z", c.row->shipment, "opirobe"), "Tekstil");
        // Nobody else touched the header, so its own update had no reason to fail. That it is
        // still blank shows that the refused shipment held back the header too.
        EXPECT_TEXT(stored("zbpos_z", c.row->header, "inosped_pozicija"), "");
        if (!c.script)
            EXPECT_FALSE(sink.texts().isEmpty()) << "the clerk is told why";
        // the clerk reverts and is free again
        fs->frmData()->exectask(QStringLiteral("REVERT"));
        EXPECT_FALSE(fs->frmData()->lupdated());
        EXPECT_EQ(fs->getdatasourceprop(SingleShipmentFormSet::Header, QStringLiteral("LCANNAVIGATE")), Value(true));
        sink.clear();
        fs->release();
        if (c.script) {
            // The script is removed so that it can't refuse a save in a later case; zap() empties
            // the whole table.
            platform::DataSession s(tdb.db());
            s.use(QStringLiteral("scripts"), QStringLiteral("scripts"));
            s.cursor(u"scripts")->zap();
        }
    }
}

// Checks the lock from two sides: in the browser by the header's property, in the import list by
// moves that must leave the cursor where it is.
TEST_F(SingleShipmentTest, AirMovesAreRefusedWhileAHeaderBoxIsEdited)
{
    SingleShipmentFormSet* fs = open("awbposiljke");
    fs->movefirst();
    const QString first = field(fs->shipments(), "id_pojpos");
    fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
    box(fs, "VOZILO_REGBR_PRIK1")->setvalue(Value(QStringLiteral("123")));
    // the browser's header stands above its shipment: its edit holds it, not the list
    EXPECT_EQ(fs->getdatasourceprop(SingleShipmentFormSet::Header, QStringLiteral("LCANNAVIGATE")), Value(false));
    fs->frmData()->exectask(QStringLiteral("REVERT"));

    fs = open("awbpos_z");
    // The seed has one air import, and with a single row a move would stay put even without a
    // lock. The second one gives MOVENEXT and MOVELAST somewhere to go.
    addRow(tdb.db(), "pojpos_z", {{"item_id", "AWBPOS"}, {"oper_id", "ULAZ"}, {"id_pojpos", "DRUGA"}});
    // The form set was opened before the row was added, so its list has to be read again.
    fs->refreshform();
    fs->movefirst();
    fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
    box(fs, "VOZILO_REGBR_PRIK1")->setvalue(Value(QStringLiteral("123")));
    fs->frmBrowse()->exectask(QStringLiteral("MOVENEXT"));
    EXPECT_TEXT(field(fs->shipments(), "id_pojpos"), "ALP-23-00001-I");
    fs->frmBrowse()->exectask(QStringLiteral("MOVELAST"));
    EXPECT_TEXT(field(fs->shipments(), "id_pojpos"), "ALP-23-00001-I");
    fs->frmData()->exectask(QStringLiteral("REVERT"));
    // The same move succeeds after the revert, which shows that the edit held it back and not the
    // end of the list.
    fs->frmBrowse()->exectask(QStringLiteral("MOVENEXT"));
    EXPECT_TEXT(field(fs->shipments(), "id_pojpos"), "DRUGA");
    (void)first;
}

// NEW must do nothing at all here: the data form stays hidden, no row is pending and the table
// keeps its count.
TEST_F(SingleShipmentTest, TheAirBrowserAddsNoShipment)
{
    const qint64 before = count("pojpos_z");
    SingleShipmentFormSet* fs = open("awbposiljke");
    fs->frmBrowse()->exectask(QStringLiteral("NEW"));
    EXPECT_FALSE(fs->frmData()->visible());
    EXPECT_FALSE(fs->shipments()->hasPendingChanges());
    EXPECT_EQ(count("pojpos_z"), before);
}

// Only the lists of received single shipments and air imports build the breakdown. The browsers
// don't, even when they stand on the very same shipments, so the form set decides and not the row.
TEST_F(SingleShipmentTest, TheBreakdownIsPrintedOnlyWhereTheListOffersIt)
{
    struct Case {
        const char* name;
        const char* mark;
        bool built;
    } cases[] = {
        {"pojpos_z", "PJ-1", true},   {"awbpos_z", "ALP-23-00001-I", true}, {"ipojpos_z", "PI-1", false},
        {"iawbpos_z", "ALP-23-00002-E", false}, {"posiljke", "PJ-1", false}, {"awbposiljke", "ALP-23-00001-I", false},
    };
    // The id is filled with blanks to 20 characters, the way a fixed-width field would deliver it:
    // the 11 letters here are followed by 9 blanks.
    const QString id = QStringLiteral("POJEDPTVDOK").leftJustified(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SingleShipmentFormSet* fs = open(c.name);
        ASSERT_TRUE(standOn(fs, QString::fromLatin1(c.mark)));
        EXPECT_TRUE(fs->openprintdata(id));
        platform::Cursor* p = fs->datasession()->cursor(shipments::VatBreakdownPrintData::Cursor);
        // openprintdata() returns true whether or not it built anything, so the presence of the
        // cursor is what tells the cases apart.
        EXPECT_EQ(p != nullptr, c.built);
        if (p) {
            p->goTop();
            EXPECT_TEXT(field(p, "id_pojpos"), c.mark);
            // One row, that of the current shipment; the breakdown isn't built for the whole list.
            EXPECT_EQ(p->count(), 1);
        }
        EXPECT_TRUE(fs->closeprintdata(id));
        // Closing must remove the cursor, otherwise the check after the next print form would find
        // the old breakdown.
        EXPECT_EQ(fs->datasession()->cursor(shipments::VatBreakdownPrintData::Cursor), nullptr);
        // the notice is printed from the rows the session shows
        EXPECT_TRUE(fs->openprintdata(QStringLiteral("POJEDOBAVPRIS").leftJustified(20)));
        EXPECT_EQ(fs->datasession()->cursor(shipments::VatBreakdownPrintData::Cursor), nullptr);
        fs->release();
    }
}

// Shipment and header follow different rules. PJ-1 has "010" on both: the shipment goes to "020"
// and the header stays. PI-1 is blank on both, and both go to "020". A shipment already at "020"
// stays there.
TEST_F(SingleShipmentTest, APrintOfTheListMovesTheStatusesTo020)
{
    // The order of the cases matters for ALP-23-00001-I, which appears twice. The browser's case
    // must come first and leave it at "010", because the import list's case then starts from that
    // status and moves it on.
    struct Case {
        const char* name;
        const char* mark;
        Seeded* row;
        const char* printed;          // the print form the run printed
        const char* shipmentBefore;
        const char* headerBefore;
        const char* shipmentAfter;
        const char* headerAfter;
    } cases[] = {
        // only a blank header moves; the shipment from blank or "010"
        {"pojpos_z", "PJ-1", &single, "POJEDOBAVPRIS", "010", "010", "020", "010"},
        {"ipojpos_z", "PI-1", &dispatched, "POJEDOTPREMNICA", "", "", "020", "020"},
        // a print form of another list (the data form's) moves nothing
        {"awbposiljke", "ALP-23-00001-I", &airImport, "DEFAULT", "010", "010", "010", "010"},
        {"awbpos_z", "ALP-23-00001-I", &airImport, "POJEDPTVDOK", "010", "010", "020", "010"},
        {"posiljke", "ZB-1/ 1", nullptr, "POJEDOBAVPRIS", "010", "010", "020", "010"},
        {"iawbpos_z", "ALP-23-00002-E", &airExport, "AWBDOSTAVNICA", "020", "020", "020", "020"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SingleShipmentFormSet* fs = open(c.name);
        ASSERT_TRUE(standOn(fs, QString::fromLatin1(c.mark)));
        // The ids come from the cursors because the consolidated shipment ZB-1/ 1 has no Seeded of
        // its own; the seed keeps just its id in a list.
        const QString shipment = field(fs->shipments(), "uq_id");
        const QString header = field(fs->headers(), "uq_id");
        EXPECT_TEXT(stored("pojpos_z", shipment, "logstatcode"), c.shipmentBefore);
        EXPECT_TEXT(stored("zbpos_z", header, "logstatcode"), c.headerBefore);
        // The form set is told directly which forms were printed, as after a print run, so no
        // printing is needed to move the statuses.
        fs->printedforms({QString::fromLatin1(c.printed)});
        EXPECT_TEXT(stored("pojpos_z", shipment, "logstatcode"), c.shipmentAfter);
        EXPECT_TEXT(stored("zbpos_z", header, "logstatcode"), c.headerAfter);
        // The open list must show the new status too, without being opened again.
        EXPECT_TEXT(field(fs->shipments(), "logstatcode"), c.shipmentAfter);
        fs->release();
    }
}

} // namespace
} // namespace shiptest
