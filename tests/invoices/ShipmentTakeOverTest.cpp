// A shipment picked into the kuna invoice by its mark and taken over at the next save:
// the header copied from the shipment, the customer's charge lines made items and
// totals inside the save's one transaction, nothing taken by a failed save, a revert
// or the save of another invoice.

#include "tests/invoices/InvoiceFixture.h"

using namespace invtest;
using platform::Value;

namespace {

// Charge lines of a shipment: code, amount without tax and the marker of the payer.
QString lines(std::initializer_list<std::tuple<const char*, const char*, const char*>> rows)
{
    // The amount is written twice into each row and the payer's marker is the eighth field. The
    // 25,00 is the same for every charge and does not decide the tax: PAUSAL with 10,00 is
    // expected to bear 1,00.
    QString out;
    for (const auto& [code, amount, marker] : rows)
        out += QStringLiteral("%1/%2/0,00/%2/25,00/0/0/%3/ /.f./\r")
                   .arg(QString::fromLatin1(code), QString::fromLatin1(amount), QString::fromLatin1(marker));
    return out;
}

// Gives each test two shipments and the steps to pick one. A pick fills the header at once but
// only parks the charge lines in pendinglines; the save then turns those of the invoice's customer
// into items.
class ShipmentTakeOverTest : public InvoiceTest {
protected:
    ShipmentTakeOverTest()
    {
        // the shipments by their mark, picked as the lookup hands them over
        mdtest::registerPicker(R"({"form": "testposiljke", "table": "pojpos_z", "caption": "Pošiljke",
                                   "boxes": [{"field": "id_pojpos"}, {"field": "id_uvoz"}]})");
        ensureLookup(tdb.db(), "POJPOS_ID", "testposiljke");
        // Must name the form registered above, or the lookup would not lead to this picker.
        setField(tdb.db(), "lookup", "lookup_id", "POJPOS_ID", "formsetname", Value(QStringLiteral("testposiljke")));
        // A pays the customs clearance, B the exempt storage, nobody the last line
        addShipment("3-0042", lines({{"CARINJENJE", "100,00", "#UVOZNIK#"}, {"SKLADISTE", "40,00", "#OTPREMNIK#"},
                                     {"PAUSAL", "10,00", "#PRIMATELJ#"}}));
        // This mark begins with the other one and its line has the same payer, so a search by
        // prefix would bring in 999,00.
        addShipment("3-00421", lines({{"PAUSAL", "999,00", "#UVOZNIK#"}}));
    }
    void addShipment(const char* mark, const QString& charges)
    {
        // The markers are resolved against these parties: #UVOZNIK# is SAVA-UVOZ and #OTPREMNIK#
        // is DRAVA-SPED. The blank id_koris leaves the #PRIMATELJ# line without a payer, even
        // though the invoice's own consignee is later filled with the importer. No marker points
        // to ALPEN-HANDEL.
        addRow(tdb.db(), "pojpos_z", {{"id_pojpos", mark}, {"item_id", "POJPOS"}, {"oper_id", "ULAZ"},
                                      {"id_uvoz", "SAVA-UVOZ"}, {"id_koris", ""}, {"id_posilj", "ALPEN-HANDEL"},
                                      {"id_otpr", "DRAVA-SPED"}, {"brutto", dec("1250.5")}, {"lade_m", dec("2.4")},
                                      {"volumen", dec("6.5")}, {"opirobe", "Strojni dijelovi"},
                                      {"fakvripos", "     1200,00/EUR/\r"}, {"obracun", charges}});
    }
    // A new invoice with the shipment picked by typing its mark.
    void newWithShipment(const char* mark)
    {
        browse()->exectask(QStringLiteral("NEW"));
        type("FAKTURA_Z", "id_pojpos", QString::fromLatin1(mark));
    }
    // Reads the id from the form's current header, not from the table, so it is available before a
    // save and can show that nothing was stored under it.
    QString saved() { return current("FAKTURA_Z", "uq_id"); }
    QStringList items(const QString& inv, const char* field = "sifra") const
    {
        // Reads the stored item rows, so items that exist only in the form's buffer do not appear.
        return stored("faktura_s", field, "id_parent", inv);
    }
};

TEST_F(ShipmentTakeOverTest, ThePickFillsTheHeaderAndTheSaveMakesTheFirstPayersItemsAndTotals)
{
    open();
    newWithShipment("3-0042");
    EXPECT_EQ(current("FAKTURA_Z", "id_uvoz"), "SAVA-UVOZ");
    EXPECT_EQ(current("FAKTURA_Z", "id_koris"), "SAVA-UVOZ") << "the importer fills the blank consignee";
    EXPECT_EQ(current("FAKTURA_Z", "id_posilj"), "ALPEN-HANDEL");
    EXPECT_EQ(current("FAKTURA_Z", "brutto"), "1250,50");
    EXPECT_EQ(current("FAKTURA_Z", "lade_m"), "2,40");
    EXPECT_EQ(current("FAKTURA_Z", "volumen"), "6,50");
    EXPECT_EQ(current("FAKTURA_Z", "id_kupca"), "SAVA-UVOZ") << "the first line's payer";
    EXPECT_TRUE(cursor("FAKTURA_Z").value(u"tx_kupca").text().contains(u"NAZIV=Sava Uvoz d.o.o."));
    EXPECT_EQ(current("FAKTURA_Z", "costcenter_id"), "16801233");
    EXPECT_TRUE(cursor("FAKTURA_Z").value(u"fakvripos").text().contains(u"1200,00/EUR/"));
    // The lines of all payers wait here; the choice by customer comes with the save. The assertion
    // guards the access on the next line.
    ASSERT_TRUE(fs->pendinglines().has_value());
    EXPECT_EQ(fs->pendinglines()->lines.size(), 3) << "the whole mark, not a longer one beginning with it";

    data()->exectask(QStringLiteral("SAVE"));
    const QString inv = saved();
    EXPECT_EQ(items(inv), QStringList({"CARINJENJE"}));
    EXPECT_TRUE(stored("faktura_z", "fakvripos", "uq_id", inv).value(0).contains(u"1200,00/EUR/"))
        << "the goods values the grid shows are the ones saved";
    EXPECT_EQ(items(inv, "tekst"), QStringList({"Carinsko posredovanje"}));
    EXPECT_EQ(items(inv, "tekst_dom"), QStringList({"Carinsko posredovanje"}));
    EXPECT_EQ(items(inv, "iznos"), QStringList({"125,00"}));
    EXPECT_EQ(items(inv, "cijena"), QStringList({"0,00"})) << "no price, quantity or unit";
    // Base, tax, total, advance and amount to pay, in that order. Only the importer's 100,00
    // counts, with 25,00 tax.
    EXPECT_EQ(totals(inv), QStringList({"100,00", "25,00", "125,00", "0,00", "125,00"}));
    EXPECT_FALSE(fs->pendinglines().has_value()) << "consumed";
    EXPECT_EQ(shownText("FAKTURA_Z", "uk_iznfak"), "125,00");

    // the next save takes nothing again
    browse()->exectask(QStringLiteral("EDIT"));
    // An unrelated field is changed so that there is something to save. Lines taken a second time
    // would give two items and 250,00.
    type("FAKTURA_Z", "pozbr", QStringLiteral("77"));
    data()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(items(inv).size(), 1);
    EXPECT_EQ(totals(inv).at(2), "125,00");
}

// The customer typed after the pick replaces the one suggested by the first line. DRAVA-SPED gets
// the exempt storage, an empty customer the line without a payer, and ALPEN-HANDEL nothing.
TEST_F(ShipmentTakeOverTest, TheCustomerChosenBeforeTheSaveDecidesTheLines)
{
    struct Case {
        const char* customer;
        QStringList codes;
        QStringList totals;
    } cases[] = {
        {"DRAVA-SPED", {"SKLADISTE"}, {"40,00", "0,00", "40,00", "0,00", "40,00"}},
        {"", {"PAUSAL"}, {"10,00", "1,00", "11,00", "0,00", "11,00"}},
        {"ALPEN-HANDEL", {}, {"0,00", "0,00", "0,00", "0,00", "0,00"}},
    };
    open();
    // Every round makes a new invoice from the same shipment, so lines taken by one invoice can be
    // taken again by the next.
    for (const Case& c : cases) {
        newWithShipment("3-0042");
        type("FAKTURA_Z", "id_kupca", QString::fromLatin1(c.customer));
        data()->exectask(QStringLiteral("SAVE"));
        const QString inv = saved();
        EXPECT_EQ(items(inv), c.codes) << c.customer;
        EXPECT_EQ(totals(inv), c.totals) << c.customer;
        // Holds for ALPEN-HANDEL too: a save that finds no line for the customer still ends the
        // waiting.
        EXPECT_FALSE(fs->pendinglines().has_value());
    }
}

TEST_F(ShipmentTakeOverTest, AFailedSaveTakesNothingAndItsRetryTakesTheLinesOnce)
{
    // refused before the write by the stored script
    platform::DataSession s(tdb.db());
    s.use(QStringLiteral("scripts"), QStringLiteral("scripts"));
    platform::Cursor& script = *s.cursor(u"scripts");
    script.setBufferMode(5);
    script.append();
    script.setValue(u"script_id", QStringLiteral("SPEDFAKT;;BEFORESAVE"));
    script.setValue(u"scr_code", QStringLiteral("return false"));
    // Committed before the form is opened, so the first save already meets the refusal.
    ASSERT_TRUE(script.commit());
    const QString other = addInvoice(tdb.db(), {{"ozn_dok", "2-2013"}});

    open();
    newWithShipment("3-0042");
    // The id is taken before the save because the checks below look for a header and items that
    // must not exist under it.
    const QString inv = saved();
    data()->exectask(QStringLiteral("SAVE"));
    EXPECT_TRUE(stored("faktura_z", "uq_id", "uq_id", inv).isEmpty());
    EXPECT_TRUE(items(inv).isEmpty());
    EXPECT_EQ(mode("FAKTURA_Z"), 2) << "the edits stay";
    EXPECT_TRUE(fs->pendinglines().has_value()) << "the lines wait";

    // Changes the stored script while the form is open; the retry succeeds only if the save reads
    // the new text.
    script.setValue(u"scr_code", QStringLiteral("return true"));
    ASSERT_TRUE(script.commit());
    data()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(items(inv), QStringList({"CARINJENJE"}));
    EXPECT_EQ(totals(inv), QStringList({"100,00", "25,00", "125,00", "0,00", "125,00"}));

    // refused inside the write: the header changed elsewhere rolls back items and totals
    goTo(other);
    browse()->exectask(QStringLiteral("EDIT"));
    type("FAKTURA_Z", "id_pojpos", QStringLiteral("3-0042"));
    // Writes to the table behind the form's back, after EDIT and the pick, so the form still holds
    // the older row and its save meets a conflict. Done earlier, the form would simply have read
    // the 99.
    setField(tdb.db(), "faktura_z", "uq_id", other.toLatin1().constData(), "pozbr", Value(QStringLiteral("99")));
    data()->exectask(QStringLiteral("SAVE"));
    EXPECT_TRUE(items(other).isEmpty());
    EXPECT_EQ(totals(other).at(2), "0,00");
    EXPECT_EQ(fs->itemgrid()->model()->rowCount(), 0) << "no item left in the buffer";
    EXPECT_EQ(current("FAKTURA_Z", "uk_iznfak"), "0,00") << "nor in the buffered totals";
    // The rollback gives the lines back as well, so a later save could still take them.
    EXPECT_TRUE(fs->pendinglines().has_value());
}

TEST_F(ShipmentTakeOverTest, ARevertOrTheSaveOfAnotherInvoiceTakesNothing)
{
    // Has the customer of the CARINJENJE line, so a line left over from the reverted pick would
    // match this invoice and show up as an item.
    const QString other = addInvoice(tdb.db(), {{"ozn_dok", "2-2013"}, {"id_kupca", "SAVA-UVOZ"}});
    open();

    // picked on a new invoice, reverted
    newWithShipment("3-0042");
    data()->exectask(QStringLiteral("REVERT"));
    EXPECT_FALSE(fs->pendinglines().has_value());
    goTo(other);
    browse()->exectask(QStringLiteral("EDIT"));
    type("FAKTURA_Z", "pozbr", QStringLiteral("1"));
    data()->exectask(QStringLiteral("SAVE"));
    EXPECT_TRUE(items(other).isEmpty());

    // picked on a stored invoice, reverted, then saved
    browse()->exectask(QStringLiteral("EDIT"));
    type("FAKTURA_Z", "id_pojpos", QStringLiteral("3-0042"));
    EXPECT_TRUE(fs->pendinglines().has_value());
    data()->exectask(QStringLiteral("REVERT"));
    EXPECT_FALSE(fs->pendinglines().has_value());
    // The same invoice is edited again after the revert, without a new pick; its save must find
    // nothing waiting.
    browse()->exectask(QStringLiteral("EDIT"));
    type("FAKTURA_Z", "pozbr", QStringLiteral("2"));
    data()->exectask(QStringLiteral("SAVE"));
    EXPECT_TRUE(items(other).isEmpty());
    EXPECT_EQ(totals(other).at(2), "0,00");
}

TEST_F(ShipmentTakeOverTest, AnInvoiceWithStoredItemsTakesTheDataButNoLines)
{
    // The customer DRAVA-SPED would match the storage line of 40,00, so a wrong take-over would
    // show as a second item and a total of 90,00.
    const QString inv = addInvoice(tdb.db(), {{"ozn_dok", "3-2013"}, {"id_kupca", "DRAVA-SPED"}, {"uk_iznbp", dec("40")},
                                              {"uk_iznpor", dec("10")}, {"uk_iznfak", dec("50")},
                                              {"uk_iznpla", dec("50")}});
    addItem(tdb.db(), inv, "PAUSAL", "40", "10", "50");
    open();
    goTo(inv);
    browse()->exectask(QStringLiteral("EDIT"));
    type("FAKTURA_Z", "id_pojpos", QStringLiteral("3-0042"));
    // Shipment data still reaches the header of an invoice with items; only the customer and the
    // items are left as they were.
    EXPECT_EQ(current("FAKTURA_Z", "id_uvoz"), "SAVA-UVOZ");
    EXPECT_EQ(current("FAKTURA_Z", "id_kupca"), "DRAVA-SPED") << "the customer stays";
    EXPECT_EQ(current("FAKTURA_Z", "costcenter_id"), "16801233");
    data()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(items(inv), QStringList({"PAUSAL"}));
    EXPECT_EQ(totals(inv).at(2), "50,00");
}

} // namespace
