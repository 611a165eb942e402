// The credit note through the framework's calls: its identity and positive amounts,
// the credited invoice picked by its number (a number no invoice has copies
// nothing), a posted credit note edited like any other, and an item whose cleared
// exemption leaves it taxed in full.

#include "tests/invoices/InvoiceFixture.h"

#include "framework/forms/FormSetRegistry.h"

using namespace invtest;
using platform::Value;

namespace {

// Its tests open the form set themselves and not in SetUp, so that a test can first put its own
// rows into the tables.
class CreditNoteTest : public InvoiceTest {
protected:
    CreditNoteTest()
    {
        // The invoice to be credited has customer, parties, goods and weight filled, so that a
        // copied field can be told from one left blank.
        credited = addInvoice(tdb.db(), {{"ozn_dok", "12-2013"}, {"id_kupca", "SAVA-UVOZ"},
                                         {"tx_kupca", nadOf("SAVA-UVOZ", "10000", "191")}, {"pozicija", "3-0042"},
                                         {"id_uvoz", "SAVA-UVOZ"}, {"id_posilj", "ALPEN-HANDEL"},
                                         {"brutto", dec("500")}, {"fakvripos", "     1200,00/EUR/\r"}});
        // Its number begins with the whole of 12-2013. A search that settled for a common
        // beginning could pick this invoice and bring DRAVA-SPED as the customer.
        addInvoice(tdb.db(), {{"ozn_dok", "12-20130"}, {"id_kupca", "DRAVA-SPED"}});
    }
    invoices::InvoiceFormSet* openCredit()
    {
        // The set is opened by its registered name, as the program would do it. The cast gives
        // null if that name belongs to another class of form set.
        fs = qobject_cast<invoices::InvoiceFormSet*>(
            framework::FormSetRegistry::instance().open(QStringLiteral("spedodo")));
        EXPECT_NE(fs, nullptr);
        return fs;
    }
    QString credited;
};

TEST_F(CreditNoteTest, TheCreditedInvoiceIsPickedByItsNumberAndTheNoteStoredWithPositiveAmounts)
{
    openCredit();
    EXPECT_TEXT(browse()->caption(), "Kunsko odobrenje - pregled");
    EXPECT_EQ(browse()->cobrasci, "SPEDODO");
    EXPECT_TEXT(item()->caption(), "Unos / Ispravak odobrenja");
    // These boxes are missing from the form while the fields remain in the cursor, which is why
    // some of them can still be read below.
    for (const char* gone : {"id_pojpos", "costcenter_id", "doctime", "issuerrep", "issuerrepoib", "fispaycode"})
        EXPECT_EQ(box("FAKTURA_Z", gone), nullptr) << gone;
    browse()->exectask(QStringLiteral("NEW"));
    EXPECT_EQ(current("FAKTURA_Z", "item_id"), "SPEDODO");
    EXPECT_EQ(current("FAKTURA_Z", "rok_plac"), "0") << "no payment term";
    EXPECT_EQ(current("FAKTURA_Z", "issuerrep"), "");
    EXPECT_EQ(current("FAKTURA_Z", "fispaycode"), "");

    // a number no invoice has, or the beginning of one, copies nothing
    type("FAKTURA_Z", "vez_ozn_dok", QStringLiteral("99-2013"));
    EXPECT_EQ(current("FAKTURA_Z", "id_kupca"), "");
    // The beginning of both stored numbers. It must match neither, so the customer stays blank
    // until the full number is typed.
    type("FAKTURA_Z", "vez_ozn_dok", QStringLiteral("12-201"));
    EXPECT_EQ(current("FAKTURA_Z", "id_kupca"), "");

    type("FAKTURA_Z", "vez_ozn_dok", QStringLiteral("12-2013"));
    EXPECT_EQ(current("FAKTURA_Z", "vez_ozn_dok"), "12-2013");
    EXPECT_EQ(current("FAKTURA_Z", "id_kupca"), "SAVA-UVOZ") << "the invoice's customer";
    // The party's text is copied along with its key, as the note keeps its own copy of name and
    // address.
    EXPECT_TRUE(cursor("FAKTURA_Z").value(u"tx_kupca").text().contains(u"NAZIV=Sava Uvoz d.o.o."));
    EXPECT_EQ(current("FAKTURA_Z", "pozicija"), "3-0042");
    EXPECT_EQ(current("FAKTURA_Z", "id_posilj"), "ALPEN-HANDEL");
    EXPECT_EQ(current("FAKTURA_Z", "brutto"), "500,00");
    EXPECT_TRUE(cursor("FAKTURA_Z").value(u"fakvripos").text().contains(u"1200,00/EUR/"));
    EXPECT_EQ(current("FAKTURA_Z", "costcenter_id"), "") << "no cost centre";
    EXPECT_FALSE(fs->pendinglines().has_value()) << "an invoice carries no charge lines";
    data()->exectask(QStringLiteral("SAVE"));
    const QString note = current("FAKTURA_Z", "uq_id");
    // Read by the note's own key, since the table also holds the two invoices from the
    // constructor.
    EXPECT_EQ(stored("faktura_z", "item_id", "uq_id", note), QStringList({"SPEDODO"}));
    EXPECT_EQ(stored("faktura_z", "oper_id", "uq_id", note), QStringList({""}));
    // The sign of the document marks it as a credit; the amounts themselves are not negated, as
    // the totals below show.
    EXPECT_EQ(stored("faktura_z", "oper_sign", "uq_id", note), QStringList({"-1"}));

    // one item, its amounts as on an invoice
    data()->exectask(QStringLiteral("STAVKE"));
    itemlist()->exectask(QStringLiteral("NEW"));
    type("FAKTURA_S", "sifra", QStringLiteral("CARINJENJE"));
    type("FAKTURA_S", "cijena", QStringLiteral("12,50"));
    type("FAKTURA_S", "kolicina", QStringLiteral("4"));
    item()->exectask(QStringLiteral("SAVE"));
    // 4 × 12,50 = 50,00 base, with 25 % tax 12,50 and 62,50 in total. No advance was entered, so
    // the same 62,50 is to be paid.
    EXPECT_EQ(totals(note), QStringList({"50,00", "12,50", "62,50", "0,00", "62,50"}));
}

TEST_F(CreditNoteTest, APostedNoteIsEditedFreelyAndAClearedExemptionTaxesInFull)
{
    // The row is written as already posted before the set is opened, so the form meets it in that
    // state from the start.
    const QString note = addInvoice(tdb.db(), {{"ozn_dok", "O-1"}, {"accounted", true}, {"oper_sign", -1}}, "SPEDODO");
    openCredit();
    openItems(note);
    EXPECT_EQ(shown(), QStringList({"frmBrowse", "frmData", "frmBrowse1"}));
    itemlist()->exectask(QStringLiteral("NEW"));
    type("FAKTURA_S", "sifra", QStringLiteral("SKLADISTE"));
    // The service brings its exemption with it, so the item starts fully exempt without anything
    // typed into the exemption box.
    EXPECT_EQ(current("FAKTURA_S", "osl_stopa"), "100,00");
    type("FAKTURA_S", "kolicina", QStringLiteral("2"));
    EXPECT_EQ(current("FAKTURA_S", "iznpor"), "0,00");
    // Emptying the box has to reset the share and form the tax again: quantity 2 gives a base of
    // 20,00, and 25 % of it is 5,00.
    type("FAKTURA_S", "id_porosl", QString());
    EXPECT_EQ(current("FAKTURA_S", "osl_stopa"), "0,00") << "without an exemption the item is taxed";
    EXPECT_EQ(current("FAKTURA_S", "iznpor"), "5,00");
    // Earlier messages are dropped, so the check after the save looks at what the save itself
    // said.
    sink.clear();
    item()->exectask(QStringLiteral("SAVE"));
    EXPECT_FALSE(texts().contains(invoices::InvoiceFormSet::PostedMessage));
    EXPECT_EQ(totals(note), QStringList({"20,00", "5,00", "25,00", "0,00", "25,00"}));
    // 6 is the Yes answer to the delete question. Without it the item of the posted note would
    // stay for another reason than its posting.
    sink.answer = 6;
    itemlist()->exectask(QStringLiteral("DELETE"));
    EXPECT_TRUE(stored("faktura_s", "iznos", "id_parent", note).isEmpty());
}

} // namespace
