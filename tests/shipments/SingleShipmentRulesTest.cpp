// The box rules of the single and air data forms as the form sets carry them,
// each value entered in its box (checked, its rule run): the position into the
// shipment mark, the foreign forwarder's prefix by the form set's width, the
// importer with or without its forwarder, the air defaults of a new shipment with
// their customs cascade, a dispatch and an export filled from a picked shipment,
// and a status set by hand.

#include "tests/shipments/SingleShipmentFixture.h"

#include "shipments/ChargeLineMemo.h"
#include "shipments/GoodsValueMemo.h"
#include "shipments/zbirna/frmstatus.h"

#include "framework/controls/xcbostd.h"

#include <QApplication>
#include <QTimer>

using platform::Value;
using shipments::SingleShipmentFormSet;

namespace shiptest {
namespace {

// The constructor prepares the partners, one charge scheme and a fully filled received shipment.
// Each test then opens a form set, enters values in boxes so that their rules run, and compares
// the boxes or the stored rows. The static helpers turn boxes and memo cursors into short strings
// for that.
class SingleShipmentRulesTest : public SingleShipmentTest {
protected:
    SingleShipmentRulesTest()
    {
        withPartners();
        // These two lines are what a form shows after the scheme SCH-1 is applied: "6=100,00" and
        // "13=40,00".
        addScheme(tdb.db(), "SCH-1", {{"6", "100", "#UVOZNIK#", 1}, {"13", "40", "#UVOZNIK#", 1}});
        // the received shipment a dispatch picks: parties, goods, a scheme and a hand-typed line
        platform::DataSession s(tdb.db());
        // The shipment is filled through a cursor of a separate session, not through a form, so no
        // box rule changes these values on the way.
        s.use(QStringLiteral("pojpos_z"), QStringLiteral("p"));
        platform::Cursor& p = *s.cursor(u"p");
        // The empty loop leaves the cursor on the row of single.shipment, which the setValue calls
        // below then fill. The key is trimmed before the comparison so that padding does not
        // matter.
        for (p.goTop(); !p.eof() && p.value(u"uq_id").text().trimmed() != single.shipment; p.skip()) {
        }
        const QList<std::pair<const char*, Value>> values = {
            {"id_uvoz", "SAVA-UVOZ"},  {"id_koris", "MAGNA"},      {"id_otpr", "SPED-1"},
            {"id_posilj", "ABCDEF"},   {"id_inootpr", "ABCDEF"},   {"id_parit", "FCA"},
            {"opiparit", "Zagreb"},    {"signo", "S-1"},           {"napomena", "Lomljivo"},
            {"popr_dok", "CMR"},       {"id_ci_carin", "10006"},   {"obr_kg", dec("150")},
            {"lade_m", dec("1.5")},    {"adr", true},              {"id_schobr", "SCH-1"},
            {"opikoleta", "3 palete"}, {"fakvripos", "     1000,00/EUR/\r"},
            {"obracun", QStringLiteral("99").leftJustified(40) + "/          12,00/            0,00/            "
                                                                 "0,00/  0,00/          0,0000/          0,0000/"
                                                                 "                    /                    /.f./\r"}};
        for (const auto& [name, value] : values)
            EXPECT_TRUE(p.setValue(QString::fromLatin1(name), value)) << name;
        // Without the commit the values would stay in this session, and the forms opened by the
        // tests would not find them.
        EXPECT_TRUE(p.commit());
    }

    // Every field of a stored row, as text.
    QStringList storedRow(const QString& uqId)
    {
        platform::DataSession s(tdb.db());
        s.use(QStringLiteral("pojpos_z"), QStringLiteral("p"));
        platform::Cursor& p = *s.cursor(u"p");
        QStringList out;
        for (p.goTop(); !p.eof(); p.skip())
            if (p.value(u"uq_id").text().trimmed() == uqId)
                for (int i = 0; i < int(p.def().fields.size()); ++i)
                    out << s.settings().toText(p.value(i));
        return out;
    }
    // Text is returned without padding. Other values go through the session's settings, so the
    // expected strings carry a decimal comma, as in "120,50".
    static QString boxText(SingleShipmentFormSet* fs, const char* name)
    {
        const Value v = box(fs, name)->value();
        return v.isText() ? v.text().trimmed() : fs->datasession()->settings().toText(v).trimmed();
    }
    // Each charge line becomes code=amount, such as "6=100,00". Rows with a blank code are left
    // out, so an empty line waiting for input does not count. The walk leaves the cursor at its
    // end.
    static QStringList lines(SingleShipmentFormSet* fs)
    {
        QStringList out;
        platform::Cursor& c = *fs->datasession()->cursor(shipments::ChargeLineMemo::Alias);
        for (c.goTop(); !c.eof(); c.skip())
            if (!c.value(u"sifra").text().trimmed().isEmpty())
                out << c.value(u"sifra").text().trimmed() + u'=' + fs->datasession()->settings().toText(c.value(u"iznbp"));
        return out;
    }
    // Unlike lines(), this skips no row, so an empty goods line would show up in the comparison.
    static QStringList goods(SingleShipmentFormSet* fs)
    {
        QStringList out;
        platform::Cursor& c = *fs->datasession()->cursor(shipments::GoodsValueMemo::Alias);
        for (c.goTop(); !c.eof(); c.skip())
            out << fs->datasession()->settings().toText(c.value(u"fakvri")) + u' ' + c.value(u"cid_val").text();
        return out;
    }
};

// One entry travels through three places: the position box fills the shipment mark, and the save
// writes it to the shipment's id_pojpos and to the header's zbirpos_id and pozicija.
TEST_F(SingleShipmentRulesTest, ThePositionBecomesTheShipmentAndHeaderMark)
{
    SingleShipmentFormSet* fs = open("pojpos_z");
    fs->frmBrowse()->exectask(QStringLiteral("NEW"));
    box(fs, "POZICIJA1")->setvalue(Value(QStringLiteral("PJ-9")));
    EXPECT_TEXT(boxText(fs, "OZNDOK1"), "PJ-9");
    // The list is locked while a shipment is being edited, so the user cannot move to another row
    // with changes pending; it opens again after the save.
    EXPECT_FALSE(fs->frmBrowse()->isEnabled());
    // Both keys exist from NEW on, before anything is saved, so they can be read here and used
    // afterwards to find the stored rows.
    const QString shipment = field(fs->shipments(), "uq_id");
    const QString header = field(fs->headers(), "uq_id");
    fs->frmData()->exectask(QStringLiteral("SAVE"));
    ASSERT_FALSE(fs->frmData()->lupdated());
    EXPECT_TRUE(fs->frmBrowse()->isEnabled());
    EXPECT_TEXT(stored("pojpos_z", shipment, "id_pojpos"), "PJ-9");
    EXPECT_TEXT(stored("zbpos_z", header, "zbirpos_id"), "PJ-9");
    EXPECT_TEXT(stored("zbpos_z", header, "pozicija"), "PJ-9");
}

// The start of the position is overwritten, not pushed along. With width 4, ABCDEF gives ABCD and
// replaces XYZ1 of XYZ1234, leaving ABCD234. With width 3, ABC replaces XYZ and the result is
// ABC1234.
TEST_F(SingleShipmentRulesTest, TheForeignForwarderPrefixesThePositionByTheFormSetsWidth)
{
    struct Case {
        const char* name;
        const char* mark;   // the shipment edited; "" a new one
        const char* becomes;
    } cases[] = {
        {"pojpos_z", "", "ABCD234"},
        {"awbpos_z", "", "ABC1234"},
        {"iawbpos_z", "", "ABC1234"},
        {"awbposiljke", "ALP-23-00001-I", "ABCD234"},
        {"posiljke", "PI-1", "ABCD234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SingleShipmentFormSet* fs = open(c.name);
        if (*c.mark) {
            ASSERT_TRUE(standOn(fs, QString::fromLatin1(c.mark)));
            fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
        } else {
            fs->frmBrowse()->exectask(QStringLiteral("NEW"));
        }
        // The position has to be entered first, because the forwarder's rule works on the position
        // it finds. The changed position must also reach the shipment mark in OZNDOK1.
        box(fs, "POZICIJA1")->setvalue(Value(QStringLiteral("XYZ1234")));
        box(fs, "INOSPED_ID1")->setvalue(Value(QStringLiteral("ABCDEF")));
        EXPECT_TEXT(boxText(fs, "POZICIJA1"), c.becomes);
        EXPECT_TEXT(boxText(fs, "OZNDOK1"), c.becomes);
        EXPECT_TRUE(field(fs->headers(), "inosped_tx").contains(u"NAZIV=Ino špedicija GmbH"));
        // REVERT drops the edit before the form set is released, so the next case starts from the
        // same stored rows.
        fs->frmData()->exectask(QStringLiteral("REVERT"));
        fs->release();
    }
}

// The importer replaces the consignee in every form set. The forwarder is replaced by the
// importer's own one, SPED-1, and becomes empty when the importer has none. The two outgoing form
// sets, ipojpos_z and iawbpos_z, keep the AVIO entered earlier.
TEST_F(SingleShipmentRulesTest, TheImporterFillsTheConsigneeAndWhereTheFormSetSaysTheForwarder)
{
    struct Case {
        const char* name;
        const char* importer;
        const char* consignee;   // after the importer
        const char* forwarder;
    } cases[] = {
        {"pojpos_z", "SAVA-UVOZ", "SAVA-UVOZ", "SPED-1"},
        {"pojpos_z", "BEZ-OTPREMNIKA", "BEZ-OTPREMNIKA", ""},
        {"ipojpos_z", "SAVA-UVOZ", "SAVA-UVOZ", "AVIO"},
        {"posiljke", "SAVA-UVOZ", "SAVA-UVOZ", "SPED-1"},
        {"awbpos_z", "SAVA-UVOZ", "SAVA-UVOZ", "SPED-1"},
        {"iawbpos_z", "SAVA-UVOZ", "SAVA-UVOZ", "AVIO"},
        {"awbposiljke", "SAVA-UVOZ", "SAVA-UVOZ", "SPED-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.importer);
        SingleShipmentFormSet* fs = open(c.name);
        // A form set that cannot add shipments is tested on its first stored row instead.
        if (fs->variant().adds) {
            fs->frmBrowse()->exectask(QStringLiteral("NEW"));
        } else {
            fs->movefirst();
            fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
        }
        // The consignee and forwarder are set before the importer and to other values, so an
        // overwritten box can be told from one the rule left alone. In the other order these
        // entries would hide the rule's result.
        box(fs, "ID_KORISNIK1")->setvalue(Value(QStringLiteral("MAGNA")));
        box(fs, "ID_OTPREMNIK1")->setvalue(Value(QStringLiteral("AVIO")));
        box(fs, "ID_UVOZNIK1")->setvalue(Value(QString::fromLatin1(c.importer)));
        EXPECT_TEXT(boxText(fs, "ID_KORISNIK1"), c.consignee);
        EXPECT_TEXT(boxText(fs, "ID_OTPREMNIK1"), c.forwarder);
        EXPECT_TRUE(field(fs->shipments(), "tx_uvoz").contains(QStringLiteral("SKR_NAZIV=") + QString::fromLatin1(c.importer)));
        EXPECT_TRUE(field(fs->shipments(), "tx_koris").contains(QStringLiteral("SKR_NAZIV=") + QString::fromLatin1(c.consignee)));
        fs->frmData()->exectask(QStringLiteral("REVERT"));
        fs->release();
    }
}

// The form enters just the border office and the transport code. The office then sets off the
// rest: the declaration gets the same office, and both control numbers start with it.
TEST_F(SingleShipmentRulesTest, ANewAirShipmentStartsWithItsOfficeTransportCodeAndControlNumbers)
{
    for (const char* name : {"awbpos_z", "iawbpos_z"}) {
        SCOPED_TRACE(name);
        SingleShipmentFormSet* fs = open(name);
        fs->frmBrowse()->exectask(QStringLiteral("NEW"));
        EXPECT_TEXT(boxText(fs, "CI_GRANICA_SIFRA1"), "41017");
        EXPECT_TEXT(boxText(fs, "CI_PRIJAVE_SIFRA1"), "41017");
        EXPECT_TRUE(boxText(fs, "CI_GR_KONTBR1").startsWith(u"41017/")) << boxText(fs, "CI_GR_KONTBR1").toStdString();
        EXPECT_TRUE(boxText(fs, "CI_PR_KONTBR1").startsWith(u"41017/")) << boxText(fs, "CI_PR_KONTBR1").toStdString();
        EXPECT_TEXT(boxText(fs, "VOZILO_VRSTA_ID1"), "40");
        // writing the mark into the position runs no rule: the shipment mark stays
        EXPECT_TEXT(boxText(fs, "OZNDOK1"), "");
        EXPECT_EQ(fs->getdatasourceprop(SingleShipmentFormSet::Header, QStringLiteral("NDATAMANMODE")), Value(1));
        // a border date gives the declaration the same date and both numbers its year
        box(fs, "CI_GR_DATUM1")->setvalue(Value(QDate(2025, 6, 30)));
        EXPECT_EQ(box(fs, "CI_PR_DATUM1")->value(), Value(QDate(2025, 6, 30)));
        EXPECT_TRUE(boxText(fs, "CI_PR_KONTBR1").endsWith(u"/2025"));
        // The header's key is taken before the save so that its stored declaration number can be
        // compared with the shipment's.
        const QString header = field(fs->headers(), "uq_id");
        fs->frmData()->exectask(QStringLiteral("SAVE"));
        ASSERT_FALSE(fs->frmData()->lupdated());
        const QString shipment = field(fs->shipments(), "uq_id");
        // the declaration goes down to the shipment
        EXPECT_TEXT(stored("pojpos_z", shipment, "ci_prijave_id"), "41017");
        EXPECT_TEXT(stored("pojpos_z", shipment, "ci_pr_kontbr"), stored("zbpos_z", header, "ci_pr_kontbr"));
        fs->release();
    }
}

// Entering a known mark in OZNDOK1 looks up the shipment with that mark and copies its parties,
// terms, goods and warehouse figures into the new dispatch. The charge lines follow from the
// copied scheme.
TEST_F(SingleShipmentRulesTest, ADispatchIsFilledFromThePickedShipment)
{
    const QStringList picked = storedRow(single.shipment);
    SingleShipmentFormSet* fs = open("ipojpos_z");
    fs->frmBrowse()->exectask(QStringLiteral("NEW"));
    // A volume entered before the pick would be lost if the pick copied that field too.
    box(fs, "volumen1")->setvalue(Value(dec("7")));
    box(fs, "OZNDOK1")->setvalue(Value(QStringLiteral("PJ-1")));
    // the importer's rule ran first (field order): the consignee is the picked one
    EXPECT_TEXT(boxText(fs, "ID_UVOZNIK1"), "SAVA-UVOZ");
    EXPECT_TEXT(boxText(fs, "ID_KORISNIK1"), "MAGNA");
    EXPECT_TEXT(boxText(fs, "ID_OTPREMNIK1"), "SPED-1");
    EXPECT_TEXT(boxText(fs, "ID_POSILJALAC1"), "ABCDEF");
    EXPECT_TEXT(boxText(fs, "ID_INOOTPREMNIK1"), "ABCDEF");
    // the warehouse weight and packages into both boxes
    EXPECT_TEXT(boxText(fs, "BRUTTO1"), "120,50");
    EXPECT_TEXT(boxText(fs, "sklbrutto1"), "120,50");
    EXPECT_TEXT(boxText(fs, "BROJKOLETA1"), "3");
    EXPECT_TEXT(boxText(fs, "sklbrkol1"), "3");
    EXPECT_TEXT(boxText(fs, "OBR_KG1"), "150,00");
    EXPECT_TEXT(boxText(fs, "LADE_M1"), "1,50");
    EXPECT_TEXT(boxText(fs, "PARITET_SIF1"), "FCA");
    EXPECT_TEXT(boxText(fs, "PARITET_TXT1"), "Zagreb");
    EXPECT_TEXT(boxText(fs, "CI_CARINJENJA_SIF1"), "10006");
    EXPECT_TEXT(boxText(fs, "OPISKOLETA1"), "3 palete");
    // not copied: the volume and ADR keep what the clerk had
    EXPECT_TEXT(boxText(fs, "volumen1"), "7");
    EXPECT_EQ(box(fs, "ADR1")->value(), Value(false));
    EXPECT_EQ(goods(fs), QStringList({"1000,00 EUR"}));
    // the charge lines rebuilt from the picked scheme, not copied
    EXPECT_TEXT(boxText(fs, "SCHEMA_OBR1"), "SCH-1");
    EXPECT_EQ(lines(fs), QStringList({"6=100,00", "13=40,00"}));

    const QString shipment = field(fs->shipments(), "uq_id");
    const QString header = field(fs->headers(), "uq_id");
    fs->frmData()->exectask(QStringLiteral("SAVE"));
    ASSERT_FALSE(fs->frmData()->lupdated()) << sink.texts().join(u'\n').toStdString();
    EXPECT_TEXT(stored("pojpos_z", shipment, "brutto"), "120,50");
    EXPECT_TEXT(stored("pojpos_z", shipment, "brkoleta"), "3");
    // The value and currency fields of the row are filled from the goods line "1000,00 EUR" at the
    // save.
    EXPECT_TEXT(stored("pojpos_z", shipment, "vrijednost"), "1000,00");
    EXPECT_TEXT(stored("pojpos_z", shipment, "cid_val"), "EUR");
    EXPECT_TRUE(stored("pojpos_z", shipment, "obracun").startsWith(u"6 "));
    EXPECT_TEXT(stored("zbpos_z", header, "pristiglo_brutto"), "120,50");
    EXPECT_TEXT(stored("zbpos_z", header, "sklbrkol"), "3");
    // the dispatch sets no document mark on its header
    EXPECT_TEXT(stored("zbpos_z", header, "zbirpos_id"), "");
    // the data form shows the saved memos again
    EXPECT_EQ(goods(fs), QStringList({"1000,00 EUR"}));
    // the picked row is only read
    EXPECT_EQ(storedRow(single.shipment), picked);

    // a mark no shipment has copies nothing; a position equal to a mark fills it
    fs->frmBrowse()->exectask(QStringLiteral("NEW"));
    // MAGNA differs from the picked shipment's sender, so it shows whether a mark changed the box.
    // NEMA leaves it alone; the position PJ-1 then passes into OZNDOK1, whose own rule does the
    // copying and brings ABCDEF.
    box(fs, "ID_POSILJALAC1")->setvalue(Value(QStringLiteral("MAGNA")));
    box(fs, "OZNDOK1")->setvalue(Value(QStringLiteral("NEMA")));
    EXPECT_TEXT(boxText(fs, "ID_POSILJALAC1"), "MAGNA");
    box(fs, "POZICIJA1")->setvalue(Value(QStringLiteral("PJ-1")));
    EXPECT_TEXT(boxText(fs, "OZNDOK1"), "PJ-1");
    EXPECT_TEXT(boxText(fs, "ID_POSILJALAC1"), "ABCDEF");
    EXPECT_TEXT(boxText(fs, "BRUTTO1"), "120,50");
    fs->frmData()->exectask(QStringLiteral("REVERT"));
    EXPECT_EQ(storedRow(single.shipment), picked);
}

// The pick works as for a dispatch, but the weights are left out: obr_kg is saved as 0,00 although
// the picked shipment has 150.
TEST_F(SingleShipmentRulesTest, AnExportIsFilledFromARecordedShipmentWithoutItsWeights)
{
    const QStringList picked = storedRow(single.shipment);
    SingleShipmentFormSet* fs = open("iawbpos_z");
    fs->frmBrowse()->exectask(QStringLiteral("NEW"));
    box(fs, "OZNDOK1")->setvalue(Value(QStringLiteral("PJ-1")));
    // The export uses the importer's box for the exporter, so the caption changes while the field
    // stays id_uvoz.
    EXPECT_TEXT(fs->dataform()->captionof(u"ID_UVOZNIK1"), "Izvoznik:");
    EXPECT_TEXT(boxText(fs, "ID_UVOZNIK1"), "SAVA-UVOZ");
    EXPECT_TEXT(boxText(fs, "ID_KORISNIK1"), "MAGNA");
    EXPECT_TEXT(boxText(fs, "Signo1"), "S-1");
    EXPECT_TEXT(boxText(fs, "POPR_DOK1"), "CMR");
    EXPECT_EQ(goods(fs), QStringList({"1000,00 EUR"}));
    EXPECT_EQ(lines(fs), QStringList({"6=100,00", "13=40,00"}));
    EXPECT_EQ(box(fs, "BRUTTO1"), nullptr);
    // the export's weights come from its declared counters
    box(fs, "PRIJAVLJENO_BRUTTO1")->setvalue(Value(dec("80")));
    box(fs, "PRIJAVLJENO_KOLETA1")->setvalue(Value(2));
    const QString shipment = field(fs->shipments(), "uq_id");
    fs->frmData()->exectask(QStringLiteral("SAVE"));
    ASSERT_FALSE(fs->frmData()->lupdated()) << sink.texts().join(u'\n').toStdString();
    EXPECT_TEXT(stored("pojpos_z", shipment, "brutto"), "80,00");
    EXPECT_TEXT(stored("pojpos_z", shipment, "brkoleta"), "2");
    EXPECT_TEXT(stored("pojpos_z", shipment, "obr_kg"), "0,00");
    EXPECT_TEXT(stored("pojpos_z", shipment, "id_uvoz"), "SAVA-UVOZ");
    EXPECT_EQ(storedRow(single.shipment), picked);
}

TEST_F(SingleShipmentRulesTest, AStatusSetByHandIsWrittenAtOnce)
{
    SingleShipmentFormSet* fs = open("posiljke");
    ASSERT_TRUE(standOn(fs, QStringLiteral("PI-1")));
    // The dialog is modal, so exectask does not return until it is closed. The answer is therefore
    // queued before the task starts and runs inside the dialog's event loop, where the active
    // modal window is the dialog itself.
    const auto answer = [](const char* code, bool confirm) {
        QTimer::singleShot(0, [code, confirm] {
            auto* d = qobject_cast<shipments::frmstatus*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            EXPECT_TEXT(d->windowTitle(), shipments::frmstatus::Caption);
            d->cbostatcode()->setCurrentIndex(d->rowof(QString::fromLatin1(code)));
            if (confirm)
                d->confirm();
            else
                d->cancel();
        });
    };
    answer("030", true);
    fs->frmBrowse()->exectask(QStringLiteral("SETSTATUS"));
    EXPECT_TEXT(stored("pojpos_z", dispatched.shipment, "logstatcode"), "030");
    // The status belongs to the shipment alone; its header keeps a blank one.
    EXPECT_TEXT(stored("zbpos_z", dispatched.header, "logstatcode"), "");
    // Esc leaves the row as it was
    answer("050", false);
    fs->frmBrowse()->exectask(QStringLiteral("SETSTATUS"));
    EXPECT_TEXT(stored("pojpos_z", dispatched.shipment, "logstatcode"), "030");
    // the data form answers no SETSTATUS
    fs->frmData()->exectask(QStringLiteral("SETSTATUS"));
    // No answer is queued for this call, and it returns with no dialog open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace shiptest
