// The air invoices in kuna and foreign currency and the sea invoice in foreign
// currency through the framework's calls: each opened on its own invoices with its
// boxes and the defaults of a new one, the waybill picker's row copied with the
// waybills, loading metres and volume and the first payer's lines taken over, the
// sea invoice's rate on the newest list of any bank and its advance text; a picked
// row without the waybill columns leaves the waybill boxes.

#include "tests/invoices/InvoiceFixture.h"

#include "framework/forms/FormSetRegistry.h"

#include <QLabel>

using namespace invtest;
using platform::Value;

namespace {

// Runs the three waybill invoice forms through the same steps, with tables of cases instead of one
// test per form. The constructor prepares the picker, three shipments and invoices of other kinds;
// openForm then puts the form set under test into the fixture's fs, on which the helpers for boxes
// and cursors work. A case types into the header, where the shipment's mark triggers the
// take-over, and compares the current row and the stored items. Each case releases its form set
// and clears fs before the next one is opened.
class WaybillInvoiceTest : public InvoiceTest {
protected:
    WaybillInvoiceTest()
    {
        platform::Database& db = tdb.db();
        mdtest::registerPicker(R"({"form": "testposiljke", "table": "pojpos_z", "caption": "Pošiljke",
                                   "boxes": [{"field": "id_pojpos"}, {"field": "id_uvoz"}]})");
        for (const char* id : {"AWBPOS_ID", "WWBPOS_ID"}) {
            ensureLookup(db, id, "testposiljke");
            // The forms look their shipment up under these two ids, so both have to name the
            // picker registered above.
            setField(db, "lookup", "lookup_id", id, "formsetname", Value(QStringLiteral("testposiljke")));
        }
        // the consignee's line first, then the importer's
        const QString charges = QStringLiteral("CARINJENJE/750,00/0,00/750,00/25,00/0/0/#KORISNIK#/ /.f./\r"
                                               "PAUSAL/75,00/0,00/75,00/25,00/0/0/#UVOZNIK#/ /.f./\r");
        // ALPEN-HANDEL is the consignee and SAVA-UVOZ the importer of each shipment, so the two
        // charge lines have different payers. The first line makes ALPEN-HANDEL the customer;
        // CARINJENJE is then taken over and PAUSAL, the importer's, is not.
        addShipment("3-0042", "ULAZ", charges);
        // The only shipment going out, used to show that its parties are not swapped.
        addShipment("4-0043", "IZLAZ", charges);
        addShipment("7-0044", "ULAZ", charges);
        // K-1 and D-1 belong to other invoice kinds in the same table and must not turn up in any
        // of the lists under test.
        addInvoice(db, {{"ozn_dok", "K-1"}}, "SPEDFAKT");
        addInvoice(db, {{"ozn_dok", "D-1"}}, "SDEVFAKT");
    }
    void addShipment(const char* mark, const char* oper, const QString& charges)
    {
        // The shipments differ only in mark and direction, so different results between the cases
        // come from the form and not from the data. The waybill values sit in the columns
        // inosped_pozicija, vozilo_regbr and vozilo_regbr_prik.
        addRow(tdb.db(), "pojpos_z", {{"id_pojpos", mark}, {"item_id", "AWBPOS"}, {"oper_id", oper},
                                      {"id_uvoz", "SAVA-UVOZ"}, {"id_koris", "ALPEN-HANDEL"}, {"id_posilj", "SAVA-UVOZ"},
                                      {"inosped_pozicija", "HAWB-77"}, {"vozilo_regbr", "235"},
                                      {"vozilo_regbr_prik", "12345675"},
                                      {"lade_m", dec("2.4")}, {"volumen", dec("6.5")}, {"obr_kg", dec("320")},
                                      {"brutto", dec("250")}, {"obracun", charges}});
    }
    void openForm(const char* name)
    {
        // qobject_cast gives null both when nothing was opened and when the form set is of another
        // class, so one check covers the two.
        fs = qobject_cast<invoices::InvoiceFormSet*>(
            framework::FormSetRegistry::instance().open(QString::fromLatin1(name)));
        ASSERT_NE(fs, nullptr) << name;
    }
    bool hasLabel(const char* text) const
    {
        // Labels are compared by their trimmed text, colon included; a caption with other wording
        // counts as missing.
        for (QLabel* l : data()->findChildren<QLabel*>())
            if (l->text().trimmed() == QString::fromUtf8(text))
                return true;
        return false;
    }
    QStringList listed()
    {
        QStringList out;
        platform::Cursor& c = cursor("FAKTURA_Z");
        for (c.goTop(); !c.eof(); c.skip())
            out << current("FAKTURA_Z", "ozn_dok");
        // Walking the rows leaves the cursor past the end, so it goes back to the first row for
        // whatever reads the current row next.
        c.goTop();
        return out;
    }
    // The items point to their header by id_parent, which holds the header's uq_id and not the
    // invoice number.
    QStringList items(const QString& inv, const char* field) const { return stored("faktura_s", field, "id_parent", inv); }
};

// What one form is expected to show. The last two lists name fields that must have no box and
// fields that must have one; term, language and currency are expectations for a new invoice.
struct Form {
    const char* name;
    const char* kind;
    const char* caption;
    const char* print;
    const char* term;
    const char* language;
    const char* currency;
    QStringList absent;
    QStringList present;
};

// The forms differ in small ways that are easy to level out by mistake: lade_m and volumen have no
// box on the air invoices, and costcenter_id has one there but none on the sea invoice.
const Form Forms[] = {
    {"awbfakt", "AWBFAKT", "Kunska faktura za AWB pošiljke", "AWBFAKT", "10", "", "HRK",
     {"sch_knj", "obr_kg", "volumen", "lade_m"},
     {"inosped_pozicija", "vozilo_regbr", "vozilo_regbr_prik", "costcenter_id", "issuerrep"}},
    {"awbdevfakt", "AWBDEVFAKT", "Devizna faktura za AWB pošiljke", "AWBDEVFAKT;SPECDEVFAKT", "30", "", "",
     {"ref_kupca", "kontejner", "lade_m", "volumen"},
     {"inosped_pozicija", "vozilo_regbr", "vozilo_regbr_prik", "obr_kg", "pozicija_kupca", "costcenter_id"}},
    {"wwbdevfakt", "WWBDEVFAKT", "Devizna faktura za vodene pošiljke", "WWBDEVFAKT;SPECDEVFAKT", "0", "", "",
     {"ref_kupca", "kontejner", "costcenter_id", "issuerrep"},
     {"inosped_pozicija", "vozilo_regbr", "vozilo_regbr_prik", "obr_kg", "pozicija_kupca"}},
};

TEST_F(WaybillInvoiceTest, EachOpensOnItsOwnInvoicesWithItsBoxesAndTheDefaultsOfANewOne)
{
    for (const Form& f : Forms) {
        // Added before the form opens, so that the list has one row to show. The rows stay for the
        // later rounds: by the third form the table also holds AWBFAKT-1 and AWBDEVFAKT-1, and the
        // list must still show WWBDEVFAKT-1 alone.
        addInvoice(tdb.db(), {{"ozn_dok", QStringLiteral("%1-1").arg(QString::fromLatin1(f.kind))}}, f.kind);
        openForm(f.name);
        EXPECT_TEXT(browse()->caption(), QString::fromUtf8(f.caption) + QStringLiteral(" - pregled"));
        EXPECT_EQ(browse()->cobrasci, QString::fromLatin1(f.print)) << f.name;
        EXPECT_EQ(listed(), QStringList({QStringLiteral("%1-1").arg(QString::fromLatin1(f.kind))})) << f.name;
        browse()->exectask(QStringLiteral("NEW"));
        // The new row must carry the form's own kind, since the list is told apart from the others
        // by it.
        EXPECT_EQ(current("FAKTURA_Z", "item_id"), QString::fromLatin1(f.kind)) << f.name;
        EXPECT_EQ(current("FAKTURA_Z", "rok_plac"), QString::fromLatin1(f.term)) << f.name;
        EXPECT_EQ(current("FAKTURA_Z", "lang_id"), QString::fromLatin1(f.language)) << f.name;
        EXPECT_EQ(current("FAKTURA_Z", "id_banke"), "") << f.name;
        // box gives a null pointer for a field without a box, which is how absence is told from an
        // empty box.
        for (const QString& field : f.absent)
            EXPECT_EQ(box("FAKTURA_Z", field.toLatin1().constData()), nullptr) << f.name << " " << field.toStdString();
        for (const QString& field : f.present)
            EXPECT_NE(box("FAKTURA_Z", field.toLatin1().constData()), nullptr) << f.name << " " << field.toStdString();
        EXPECT_TRUE(hasLabel("HAWB:") && hasLabel("MAWB:") && hasLabel("Uvoznik:")) << f.name;
        EXPECT_FALSE(hasLabel("Uvoznik/Izvoznik:")) << f.name;
        // Drops the unsaved new row, so it neither blocks the release nor stays for the next form.
        data()->exectask(QStringLiteral("REVERT"));
        fs->release();
        // fs belongs to the fixture and outlives this round, so it may not go on pointing to the
        // released form set.
        fs = nullptr;
    }
}

TEST_F(WaybillInvoiceTest, ThePickCopiesWaybillsAndBulkWithoutSwapAndTakesTheConsigneesLines)
{
    struct Case {
        const char* form;
        const char* kind;
        const char* mark;
        const char* currency;   // typed before the pick, with the bank
        const char* bank;
        // 750,00 kuna must come out as 100,00 in euros, a rate of 7,5. The kuna form keeps 750,00.
        QStringList base;       // of the items taken over
    } cases[] = {
        {"awbfakt", "AWBFAKT", "3-0042", "", "", {"750,00"}},
        {"awbdevfakt", "AWBDEVFAKT", "4-0043", "EUR", "HNB", {"100,00"}},
        {"wwbdevfakt", "WWBDEVFAKT", "7-0044", "EUR", "", {"100,00"}},
    };
    for (const Case& c : cases) {
        openForm(c.form);
        browse()->exectask(QStringLiteral("NEW"));
        // Date, currency and bank go in before the mark, because typing the mark takes the lines
        // over and converts them with what the header holds then.
        type("FAKTURA_Z", "datum_dok", QStringLiteral("04.03.2013"));
        if (*c.currency) {
            type("FAKTURA_Z", "pozicija_kupca", QStringLiteral("NASA-1"));
            type("FAKTURA_Z", "cid_val", QString::fromLatin1(c.currency));
            // The sea case leaves the bank empty and still expects 100,00, so there the rate has
            // to be found without one.
            if (*c.bank)
                type("FAKTURA_Z", "id_banke", QString::fromLatin1(c.bank));
        }
        type("FAKTURA_Z", "id_pojpos", QString::fromLatin1(c.mark));
        // shownText reads what the box displays, current the value in the cursor's row; lade_m and
        // volumen are read from the row because the air forms have no box for them.
        EXPECT_EQ(shownText("FAKTURA_Z", "inosped_pozicija"), "HAWB-77") << c.form;
        EXPECT_EQ(shownText("FAKTURA_Z", "vozilo_regbr"), "235") << c.form;
        EXPECT_EQ(shownText("FAKTURA_Z", "vozilo_regbr_prik"), "12345675") << c.form;
        EXPECT_EQ(current("FAKTURA_Z", "lade_m"), "2,40") << c.form << ": contracts price bulky goods on it";
        EXPECT_EQ(current("FAKTURA_Z", "volumen"), "6,50") << c.form;
        if (*c.currency)
            EXPECT_EQ(current("FAKTURA_Z", "pozicija_kupca"), "NASA-1") << c.form << ": the pick leaves it";
        // Checked for all three shipments, but it is the outgoing 4-0043 that could show consignee
        // and sender exchanged.
        EXPECT_EQ(current("FAKTURA_Z", "id_koris"), "ALPEN-HANDEL") << c.form << ": a dispatched one unswapped";
        EXPECT_EQ(current("FAKTURA_Z", "id_posilj"), "SAVA-UVOZ") << c.form;
        EXPECT_EQ(current("FAKTURA_Z", "id_kupca"), "ALPEN-HANDEL") << c.form << ": the consignee's line first";
        // The pick has to leave this field empty although it sets the customer.
        EXPECT_EQ(current("FAKTURA_Z", "ref_kupca"), "") << c.form;

        data()->exectask(QStringLiteral("SAVE"));
        // The key is read after the save, and the stored header and its items are then found by
        // it.
        const QString inv = current("FAKTURA_Z", "uq_id");
        EXPECT_EQ(stored("faktura_z", "item_id", "uq_id", inv), QStringList({QString::fromLatin1(c.kind)}));
        // A list of exactly one entry, so it also shows that PAUSAL was not taken over.
        EXPECT_EQ(items(inv, "sifra"), QStringList({"CARINJENJE"})) << c.form << ": only the customer's lines";
        EXPECT_EQ(items(inv, "iznbp"), c.base) << c.form;
        if (*c.currency)
            EXPECT_EQ(items(inv, "tekst_dom"), QStringList({""})) << c.form << ": no domestic text";
        EXPECT_EQ(stored("faktura_z", "lade_m", "uq_id", inv), QStringList({"2,40"})) << c.form;
        fs->release();
        fs = nullptr;
    }
}

} // namespace

namespace {

// Proves that the pick leaves a box alone when the picked row has no such column, which differs
// from a column that is there but empty.
TEST_F(WaybillInvoiceTest, APickedRowWithoutTheWaybillColumnsLeavesTheWaybillBoxes)
{
    // a picker whose rows carry no house or master bill
    mdtest::registerPicker(R"({"form": "testotpremnice", "table": "dostav_z", "caption": "Otpremnice",
                               "boxes": [{"field": "id_pojpos"}, {"field": "id_uvoz"}]})");
    // Replaces the picker set in the constructor, for this test's database only.
    for (const char* id : {"AWBPOS_ID", "WWBPOS_ID"})
        setField(tdb.db(), "lookup", "lookup_id", id, "formsetname", Value(QStringLiteral("testotpremnice")));
    addRow(tdb.db(), "dostav_z", {{"id_pojpos", "7-0050"}, {"id_uvoz", "SAVA-UVOZ"}, {"id_koris", "ALPEN-HANDEL"},
                                  {"brutto", dec("90")}});
    for (const Form& f : Forms) {
        openForm(f.name);
        browse()->exectask(QStringLiteral("NEW"));
        // Typed before the mark, so there is something the pick could wipe out.
        type("FAKTURA_Z", "inosped_pozicija", QStringLiteral("HAWB-RUCNO"));
        type("FAKTURA_Z", "vozilo_regbr", QStringLiteral("176"));
        type("FAKTURA_Z", "vozilo_regbr_prik", QStringLiteral("99999999"));
        type("FAKTURA_Z", "id_pojpos", QStringLiteral("7-0050"));
        // Shows that the pick really ran; without this and the weight of 90,00, untouched waybill
        // boxes would prove nothing.
        EXPECT_EQ(current("FAKTURA_Z", "id_uvoz"), "SAVA-UVOZ") << f.name << ": the row was picked";
        EXPECT_EQ(current("FAKTURA_Z", "brutto"), "90,00") << f.name;
        EXPECT_EQ(shownText("FAKTURA_Z", "inosped_pozicija"), "HAWB-RUCNO") << f.name;
        EXPECT_EQ(shownText("FAKTURA_Z", "vozilo_regbr"), "176") << f.name;
        EXPECT_EQ(shownText("FAKTURA_Z", "vozilo_regbr_prik"), "99999999") << f.name;
        data()->exectask(QStringLiteral("REVERT"));
        fs->release();
        fs = nullptr;
    }
}

} // namespace
