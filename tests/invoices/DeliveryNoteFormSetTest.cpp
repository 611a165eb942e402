// The delivery note through the framework's calls: its row of the invoice family, the
// shipment picked into it, the importer and delivery-partner rules over its boxes and
// its print with or without items.

#include "invoices/InvoiceFormSet.h"
#include "invoices/InvoiceVariant.h"
#include "invoices/PickedShipmentCopy.h"
#include "tests/invoices/DocumentFixture.h"
#include "tests/shipments/ShipmentPrintFixture.h"

#include <QTabWidget>

using namespace invtest;
using invoices::InvoiceFormSet;
using invoices::InvoiceVariant;
using platform::Value;

namespace {

// Compares the settings of five variants with a table, so that a change made for one kind of
// document cannot shift another unnoticed. The switches for posting, status, colour, print data
// and position check differ between the kinds and are tested one by one.
TEST(InvoiceVariant, TheFamilysRows)
{
    struct Row {
        const char* kind;
        const char* form;
        const char* caption;
        const char* header;
        const char* items;
        const char* goods;
        const char* print;
        const char* itemsTask;
        // The flags from here on tell whether a variant has the feature; for the colour and the
        // print function only their presence is compared, not their value.
        bool posted;
        bool status;
        bool colour;
        bool printData;
        bool position;
        const char* lookup;   // of the shipment box, over the field's settings
    };
    for (const Row& r : {Row{"SPEDFAKT", "spedfakt", "Kunska faktura", "FAKTURA_Z", "FAKTURA_S", "faktura_fakvripos",
                             "SPEDFAKT", "STAVKE", true, true, true, false, true, ""},
                         Row{"SPEDDOST", "speddost", "Dostavnica", "DOSTAV_Z", "DOSTAV_S", "dostav_fakvripos", "SPEDDOST",
                             "", false, false, false, true, true, ""},
                         Row{"AWBFAKT", "awbfakt", "Kunska faktura za AWB pošiljke", "FAKTURA_Z", "FAKTURA_S",
                             "faktura_fakvripos", "AWBFAKT", "STAVKE", true, false, false, false, false, "AWBPOS_ID"},
                         Row{"AWBDEVFAKT", "awbdevfakt", "Devizna faktura za AWB pošiljke", "FAKTURA_Z", "FAKTURA_S",
                             "faktura_fakvripos", "AWBDEVFAKT;SPECDEVFAKT", "STAVKE", true, false, false, false, false,
                             "AWBPOS_ID"},
                         Row{"WWBDEVFAKT", "wwbdevfakt", "Devizna faktura za vodene pošiljke", "FAKTURA_Z", "FAKTURA_S",
                             "faktura_fakvripos", "WWBDEVFAKT;SPECDEVFAKT", "STAVKE", true, false, false, false, false,
                             "WWBPOS_ID"}}) {
        // The variant is looked up by its form name in capitals. The ASSERT stops before the
        // pointer is read.
        const InvoiceVariant* v = InvoiceVariant::find(QString::fromLatin1(r.form).toUpper());
        ASSERT_NE(v, nullptr) << r.form;
        EXPECT_EQ(v->kind, QString::fromLatin1(r.kind));
        EXPECT_EQ(v->caption, QString::fromUtf8(r.caption));
        EXPECT_EQ(v->headerAlias, QString::fromLatin1(r.header));
        EXPECT_EQ(v->itemAlias, QString::fromLatin1(r.items));
        EXPECT_EQ(v->goodsCursor, QString::fromLatin1(r.goods));
        EXPECT_EQ(v->printIds, QString::fromLatin1(r.print));
        EXPECT_EQ(v->itemsTask, QString::fromLatin1(r.itemsTask)) << r.kind;
        EXPECT_EQ(v->postedProtection, r.posted) << r.kind;
        EXPECT_EQ(v->statusTask, r.status) << r.kind;
        EXPECT_EQ(v->markColour.has_value(), r.colour) << r.kind;
        EXPECT_EQ(v->positionCheck, r.position) << r.kind;
        // The lookup belongs to the box that picks the shipment, so the pages are searched for the
        // box whose field is the variant's pickBox. It stays empty if that box names no lookup of
        // its own.
        QString lookup;
        for (const invoices::DocumentPage& p : v->header.pages)
            for (const invoices::DocumentBox& b : p.boxes)
                if (b.field == v->pickBox)
                    lookup = b.lookup;
        EXPECT_EQ(lookup, QString::fromLatin1(r.lookup)) << r.kind;
        EXPECT_EQ(v->openPrint != nullptr, r.printData) << r.kind;
    }
    // Compares addresses, so the variant must point to the very object that deliveryNote() returns
    // and not to an equal copy.
    EXPECT_EQ(InvoiceVariant::find(QStringLiteral("SPEDDOST"))->pick, &invoices::PickedShipmentCopy::deliveryNote());
}

// The tests start on a new, unsaved note: SetUp opens the set and runs NEW in the list form.
class DeliveryNoteTest : public DocumentTest<InvoiceFormSet> {
protected:
    DeliveryNoteTest() : DocumentTest("speddost") {}

    void SetUp() override
    {
        ASSERT_NE(open(), nullptr);
        form("frmBrowse")->exectask(QStringLiteral("NEW"));
    }
    QString now(const char* field) const { return current("DOSTAV_Z", field); }
};

TEST_F(DeliveryNoteTest, APickedShipmentFillsPartiesAndGoodsAndNothingElse)
{
    EXPECT_EQ(now("item_id"), u"SPEDDOST");
    EXPECT_TRUE(now("rok_plac").isEmpty() || now("rok_plac") == u"0") << "no invoice defaults";
    // Typed before the pick for two reasons: the pick must leave it alone, and it differs from the
    // shipment's mark, which brings up the message at the save.
    type("frmData", "pozicija", QStringLiteral("POZ-1"));
    type("frmData", "id_pojpos", QStringLiteral("PJ-24-7"));
    EXPECT_EQ(now("id_uvoz"), u"SAVA-UVOZ");
    EXPECT_EQ(now("id_koris"), u"SAVA-UVOZ") << "a shipment without consignee leaves the importer there";
    EXPECT_TRUE(now("tx_koris").contains(u"NAZIV=Sava Uvoz d.o.o."));
    EXPECT_EQ(now("id_posilj"), u"ALPEN-HANDEL");
    EXPECT_TRUE(now("tx_posilj").contains(u"NAZIV=Alpen Handel GmbH"));
    // The address is one line put together from the partner's name, street and town; contact and
    // telephone go into boxes of their own.
    EXPECT_EQ(now("adresaisporuke"), u"Sava Uvoz d.o.o. Savska 5 Zagreb");
    EXPECT_EQ(now("ref_primat"), u"Ivo Ivić");
    EXPECT_EQ(now("tel_primat"), u"01 111 222");
    EXPECT_EQ(now("brutto"), u"1234,50");
    EXPECT_EQ(now("opirobe"), u"Strojni dijelovi");
    EXPECT_EQ(now("brkoleta"), u"4");
    EXPECT_EQ(now("opikoleta"), u"Palete");
    EXPECT_EQ(now("pozicija"), u"POZ-1");
    EXPECT_TRUE(now("id_parit").isEmpty()) << "page 2 stays as it was";
    EXPECT_EQ(now("lade_m"), u"0,00");

    auto* pages = form("frmData")->findChild<QTabWidget*>(QStringLiteral("pageframe1"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->count(), 2);
    // The bound box is reached through its binding, so it is cast to QWidget to ask whether it is
    // enabled. The second page is shown but its box takes no input.
    EXPECT_FALSE(dynamic_cast<QWidget*>(bound("frmData", "id_parit"))->isEnabled());
    EXPECT_EQ(bound("frmData", "uk_iznbp"), nullptr) << "no money boxes";
    EXPECT_EQ(form("frmData")->findChild<QWidget*>(QStringLiteral("cmdstavke")), nullptr);

    ASSERT_TRUE(form("frmData")->exectask(QStringLiteral("SAVE")));
    // The difference is reported without stopping the save: the task returned true and the row is
    // in the table.
    EXPECT_TRUE(sink.texts().contains(u"Pozicija i oznaka pošiljke se razlikuju")) << "told, and saved all the same";
    EXPECT_EQ(stored("dostav_z", "id_pojpos"), QStringList{"PJ-24-7"});
    EXPECT_EQ(stored("dostav_z", "oper_sign"), QStringList{"1"});
    EXPECT_TRUE(stored("dostav_s", "uq_id").isEmpty()) << "no item comes from the shipment";
}

// Importer and delivery partner each fill the consignee only while it is blank. The partner's
// address, contact and telephone win over the importer's, in whichever order the two are set.
TEST_F(DeliveryNoteTest, ImporterAndDeliveryPartnerRules)
{
    struct Step {
        const char* box;
        const char* value;
    };
    struct Case {
        const char* name;
        QList<Step> steps;
        const char* koris;
        const char* address;
        const char* contact;
        const char* tel;
    };
    // Emptying the partner clears the address but leaves contact and telephone. A partner without
    // contact or telephone blanks both, so the importer's do not linger. Picking PJ-24-8 replaces
    // the consignee SAVA-UVOZ by MARJAN-LOG and clears the address, while the importer's contact
    // and telephone stay.
    const QList<Case> cases = {
        {"importer first", {{"id_uvoz", "SAVA-UVOZ"}}, "SAVA-UVOZ", "Sava Uvoz d.o.o. Savska 5 Zagreb", "Ivo Ivić",
         "01 111 222"},
        {"delivery partner after the importer",
         {{"id_uvoz", "SAVA-UVOZ"}, {"id_primat", "MARJAN-LOG"}},
         "SAVA-UVOZ", "Marjan Logistika d.d. Put Brodarice 6 Split", "Ana Marić", "021 333 444"},
        {"the importer changed while a delivery partner is set",
         {{"id_primat", "MARJAN-LOG"}, {"id_uvoz", "SAVA-UVOZ"}},
         "MARJAN-LOG", "Marjan Logistika d.d. Put Brodarice 6 Split", "Ana Marić", "021 333 444"},
        {"the delivery partner emptied", {{"id_primat", "MARJAN-LOG"}, {"id_uvoz", "SAVA-UVOZ"}, {"id_primat", ""}},
         "MARJAN-LOG", "", "Ana Marić", "021 333 444"},
        {"a partner without contact or telephone", {{"id_uvoz", "SAVA-UVOZ"}, {"id_primat", "JADRAN-TRANS"}},
         "SAVA-UVOZ", "Jadran Trans d.o.o. Rijeka", "", ""},
        {"a consignee set by hand stays", {{"id_koris", "DRAVA-SPED"}, {"id_uvoz", "SAVA-UVOZ"}, {"id_primat", "MARJAN-LOG"}},
         "DRAVA-SPED", "Marjan Logistika d.d. Put Brodarice 6 Split", "Ana Marić", "021 333 444"},
        {"a shipment without importer", {{"id_uvoz", "SAVA-UVOZ"}, {"id_pojpos", "PJ-24-8"}}, "MARJAN-LOG", "",
         "Ivo Ivić", "01 111 222"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The unsaved row of the case before, or of SetUp for the first case, is discarded, so the
        // consignee is blank again when the steps begin.
        form("frmData")->exectask(QStringLiteral("REVERT"));
        form("frmBrowse")->exectask(QStringLiteral("NEW"));
        // The steps run in the order listed, and that order is what several cases are about.
        for (const Step& s : c.steps)
            type("frmData", s.box, QString::fromUtf8(s.value));
        EXPECT_EQ(now("id_koris"), QString::fromLatin1(c.koris));
        EXPECT_EQ(now("adresaisporuke"), QString::fromUtf8(c.address));
        EXPECT_EQ(now("ref_primat"), QString::fromUtf8(c.contact));
        EXPECT_EQ(now("tel_primat"), QString::fromUtf8(c.tel));
    }
}

TEST_F(DeliveryNoteTest, PrintsItsHeaderWithOrWithoutItems)
{
    if (!shiptest::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(shiptest::applyConfigRows(tdb.db()));
    type("frmData", "ozn_dok", QStringLiteral("D-17"));
    type("frmData", "id_primat", QStringLiteral("MARJAN-LOG"));
    ASSERT_TRUE(form("frmData")->exectask(QStringLiteral("SAVE")));
    platform::DataSession& s = *fs->datasession();
    QString error;
    ASSERT_TRUE(fs->openprintdata(QStringLiteral("SPEDDOST")));
    // A note without items still gets its items cursor, just an empty one, and the header has to
    // print all the same.
    EXPECT_EQ(s.cursor(u"stavke")->count(), 0);
    QString text = shiptest::printedText(s, QStringLiteral("SPEDDOST"), &error);
    EXPECT_TRUE(text.contains(u"D-17")) << error.toStdString();
    EXPECT_TRUE(text.contains(u"Marjan Logistika d.d. Put Brodarice 6 Split"));
    // The print cursors are closed before rows are added, so that the next openprintdata builds
    // them anew from the table.
    fs->closeprintdata(QStringLiteral("SPEDDOST"));
    EXPECT_FALSE(s.isOpen(u"zaglavlje"));

    // items as the table holds them, highest exemption share first
    const QString id = current("DOSTAV_Z", "uq_id");
    // The exempt item is added second but has to print first, so the order cannot come from the
    // order of entry. The third row belongs to another parent and must not appear.
    addRow(tdb.db(), "dostav_s", {{"id_parent", id}, {"sifra", "CARINJENJE"}, {"tekst", "Carinsko posredovanje"}});
    addRow(tdb.db(), "dostav_s", {{"id_parent", id}, {"sifra", "SKLADISTE"}, {"tekst", "Skladištenje"},
                                  {"id_porosl", "IZVOZ"}, {"osl_stopa", dec("100")}});
    addRow(tdb.db(), "dostav_s", {{"id_parent", "DRUGA"}, {"sifra", "PAUSAL"}, {"tekst", "Paušal"}});
    ASSERT_TRUE(fs->openprintdata(QStringLiteral("SPEDDOST")));
    text = shiptest::printedText(s, QStringLiteral("SPEDDOST"), &error);
    EXPECT_LT(text.indexOf(u"Skladištenje"), text.indexOf(u"Carinsko posredovanje")) << text.toStdString();
    // indexOf gives -1 for a missing text, which would also pass the comparison above; this check
    // makes sure the item was printed.
    EXPECT_GE(text.indexOf(u"Skladištenje"), 0);
    EXPECT_FALSE(text.contains(u"Paušal")) << "another note's item";
    // A print name that is not this variant's is accepted and reported as success, so the cursors
    // open at this point are still those of SPEDDOST, which is the name closed next.
    EXPECT_TRUE(fs->openprintdata(QStringLiteral("SPEDFAKT"))) << "another print form builds nothing";
    fs->closeprintdata(QStringLiteral("SPEDDOST"));
}

} // namespace
