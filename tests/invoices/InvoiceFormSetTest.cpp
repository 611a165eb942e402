// The kuna invoice form set through the framework's calls: its forms and defaults,
// the header and item rules over the real boxes, the totals that each item save and
// delete moves, and the protection of a posted invoice.

#include "tests/invoices/InvoiceFixture.h"

#include "framework/binding/xcbobase.h"
#include "framework/controls/xpgfstd.h"
#include "invoices/HeaderRules.h"

#include <QRegularExpression>

using namespace invtest;
using platform::Decimal;
using platform::Value;

namespace {

// Holds no members of its own and gives the tests their suite name. GoogleTest builds a new
// fixture for each test, so the constructor has stored the data and logged the clerk in before the
// body runs, but the form set does not exist until the body calls open().
class InvoiceFormSetTest : public InvoiceTest {};

// Starts with one kuna invoice and one of another kind, checks the set as it opens, then follows a
// new invoice from its defaults through SAVE to the stored row and the list.
TEST_F(InvoiceFormSetTest, OpensOnItsInvoicesWithTheFormsAndDefaultsOfANewOne)
{
    // Both rows get oper_sign 1 from addInvoice and differ in item_id, where SDEVFAKT overrides
    // the default SPEDFAKT. A list of one row therefore shows that the kind selects the invoices,
    // not the sign.
    const QString mine = addInvoice(tdb.db(), {{"ozn_dok", "1-2013"}});
    addInvoice(tdb.db(), {{"ozn_dok", "D-1"}}, "SDEVFAKT");
    open();
    EXPECT_EQ(shown(), QStringList({"frmBrowse"}));
    EXPECT_TEXT(browse()->caption(), "Kunska faktura - pregled");
    EXPECT_TEXT(data()->caption(), "Kunska faktura - unos/izmjena");
    EXPECT_TEXT(itemlist()->caption(), "Pregled stavki fakture");
    EXPECT_TEXT(item()->caption(), "Unos / Ispravak  stavke");
    EXPECT_EQ(browse()->cobrasci, "SPEDFAKT");
    EXPECT_TRUE(fs->lmultiform);
    EXPECT_EQ(fs->citem_id, "SPEDFAKT");
    EXPECT_EQ(fs->noper_sign, Decimal(1));
    EXPECT_EQ(fs->browsegrid()->model()->rowCount(), 1) << "only the kuna invoices";
    EXPECT_EQ(current("FAKTURA_Z", "uq_id"), mine);
    EXPECT_EQ(fs->getdatasourceprop(QStringLiteral("FAKTURA_S"), QStringLiteral("PARENTALIAS")).text(), "FAKTURA_Z");
    EXPECT_EQ(fs->getdatasourceprop(QStringLiteral("FAKTURA_FAKVRIPOS"), QStringLiteral("PARENTALIAS")).text(),
              "FAKTURA_S");
    // Stops the test on an empty list, because the next lines read element 0.
    ASSERT_EQ(fs->aRefIntRules.size(), 1);
    EXPECT_EQ(fs->aRefIntRules[0].flags, "MUDR");
    EXPECT_EQ(fs->aRefIntRules[0].condition, "ID_PARENT=FAKTURA_Z.UQ_ID");
    auto* pages = data()->findChild<framework::xpgfstd*>(QStringLiteral("pageframe1"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_TEXT(pages->tabText(0), "Zaglavlje");
    EXPECT_TEXT(pages->tabText(1), "Podaci o robi");
    // The clerk cannot type these totals: item saves and deletes move them, and the advance
    // changes what is left to pay. The advance itself, uk_iznupl, is typed and so stays enabled.
    for (const char* total : {"uk_iznbp", "uk_iznpor", "uk_iznfak", "uk_iznpla"})
        EXPECT_FALSE(box("FAKTURA_Z", total)->isEnabled()) << total;
    EXPECT_TRUE(box("FAKTURA_Z", "uk_iznupl")->isEnabled());

    browse()->exectask(QStringLiteral("NEW"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse", "frmData"}));
    // Mode 2 is a new record, 1 an edited one and 0 a record at rest; the tests read the modes of
    // FAKTURA_Z and FAKTURA_S this way throughout.
    EXPECT_EQ(mode("FAKTURA_Z"), 2);
    EXPECT_EQ(current("FAKTURA_Z", "item_id"), "SPEDFAKT");
    EXPECT_EQ(current("FAKTURA_Z", "rok_plac"), "10");
    EXPECT_EQ(current("FAKTURA_Z", "fispaycode"), "T");
    EXPECT_EQ(qobject_cast<framework::xcbobase*>(box("FAKTURA_Z", "fispaycode"))->currentText(), "TRANSAKCIJSKI RAČUN");
    // The value differs from run to run, so the check covers the shape of three pairs of digits
    // and not a particular time.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(current("FAKTURA_Z", "doctime")).hasMatch())
        << current("FAKTURA_Z", "doctime").toStdString();
    // The issuer is the clerk whom the fixture logged in before open(); the oib below stands in
    // that clerk's operateri row.
    EXPECT_EQ(current("FAKTURA_Z", "issuerrep"), "Ana Horvat");
    EXPECT_EQ(current("FAKTURA_Z", "issuerrepoib"), "12345678903");
    EXPECT_FALSE(cursor("FAKTURA_Z").value(u"datum_val").date().isValid()) << "no supply date, no due date";
    EXPECT_EQ(fs->itemgrid()->model()->rowCount(), 0) << "the new invoice's items";

    // saved with its kind, sign and an empty operation; the list shows it
    type("FAKTURA_Z", "ozn_dok", QStringLiteral("2-2013"));
    data()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse", "frmData"})) << "the header form stays beside the list";
    EXPECT_EQ(mode("FAKTURA_Z"), 0);
    EXPECT_TRUE(navigates("FAKTURA_Z"));
    EXPECT_EQ(stored("faktura_z", "item_id", "ozn_dok", QStringLiteral("2-2013")), QStringList({"SPEDFAKT"}));
    EXPECT_EQ(stored("faktura_z", "oper_sign", "ozn_dok", QStringLiteral("2-2013")), QStringList({"1"}));
    // The invoice's oper_id stays empty although the clerk's key, in the operateri column of the
    // same name, is 7. The two must not be taken for one another.
    EXPECT_EQ(stored("faktura_z", "oper_id", "ozn_dok", QStringLiteral("2-2013")), QStringList({""}));
    // The two are the invoice stored before opening and the one just saved; the SDEVFAKT row still
    // stays out.
    EXPECT_EQ(fs->browsegrid()->model()->rowCount(), 2);
}

// Runs in a single edit of one invoice, so the steps build on each other and their order matters.
// The stored row is read after the SAVE at the end and has to hold the last value of each box
// checked there.
TEST_F(InvoiceFormSetTest, HeaderBoxesKeepDatesPartiesCurrencyAndAdvanceInStep)
{
    const QString inv = addInvoice(tdb.db(), {{"ozn_dok", "1-2013"}, {"uk_iznbp", dec("200")}, {"uk_iznpor", dec("50")},
                                              {"uk_iznfak", dec("250")}, {"uk_iznpla", dec("250")}});
    open();
    browse()->exectask(QStringLiteral("EDIT"));

    // the due date and the term follow each other, neither writing back into its own box
    type("FAKTURA_Z", "datum_dvo", QStringLiteral("01.03.2013"));
    // The due date is the supply date plus the term: 01.03. and 15 days give 16.03. The next entry
    // works the other way, where 31.03. less 01.03. gives a term of 30.
    type("FAKTURA_Z", "rok_plac", QStringLiteral("15"));
    EXPECT_EQ(current("FAKTURA_Z", "datum_val"), "16.03.2013");
    type("FAKTURA_Z", "datum_val", QStringLiteral("31.03.2013"));
    EXPECT_EQ(current("FAKTURA_Z", "rok_plac"), "30");
    EXPECT_EQ(current("FAKTURA_Z", "datum_val"), "31.03.2013");

    // the advance: what is left to pay, and the payments text only while it is empty
    type("FAKTURA_Z", "uk_iznupl", QStringLiteral("100,00"));
    // 250,00 in total less an advance of 100,00 leaves 150,00.
    EXPECT_EQ(current("FAKTURA_Z", "uk_iznpla"), "150,00");
    EXPECT_EQ(cursor("FAKTURA_Z").value(u"uplate").text(), invoices::HeaderRules::AdvanceText);
    // Written straight into the cursor, past the boxes, so the form has to be refreshed before the
    // next entry. The text now differs from AdvanceText, which shows whether a second advance
    // overwrites it.
    cursor("FAKTURA_Z").setValue(u"uplate", QStringLiteral("Virman 12"));
    data()->refreshform();
    type("FAKTURA_Z", "uk_iznupl", QStringLiteral("50"));
    // Worked from the invoice total again, 250,00 - 50,00 = 200,00. Taking the new advance off the
    // earlier remainder would give 100,00.
    EXPECT_EQ(current("FAKTURA_Z", "uk_iznpla"), "200,00");
    EXPECT_EQ(cursor("FAKTURA_Z").value(u"uplate").text(), "Virman 12");

    // the currency gives its codes
    type("FAKTURA_Z", "cid_val", QStringLiteral("eur"));
    EXPECT_EQ(current("FAKTURA_Z", "cid_val"), "EUR");
    EXPECT_EQ(current("FAKTURA_Z", "nid_val"), "978");
    EXPECT_EQ(current("FAKTURA_Z", "kid_val"), "EUR");
    // A second currency shows that the codes are replaced and not just filled when empty. The
    // fixture gives HRK the kozn "kn", so kid_val is seen to come from that column and not from
    // the typed code.
    type("FAKTURA_Z", "cid_val", QStringLiteral("hrk"));
    EXPECT_EQ(current("FAKTURA_Z", "nid_val"), "191");
    EXPECT_EQ(current("FAKTURA_Z", "kid_val"), "kn");

    // partners keep their NAD texts; the importer fills an empty consignee
    type("FAKTURA_Z", "id_kupca", QStringLiteral("SAVA-UVOZ"));
    EXPECT_TRUE(cursor("FAKTURA_Z").value(u"tx_kupca").text().contains(u"NAZIV=Sava Uvoz d.o.o."));
    // The consignee is still empty here, so the importer's key and its NAD text are both copied to
    // it.
    type("FAKTURA_Z", "id_uvoz", QStringLiteral("SAVA-UVOZ"));
    EXPECT_EQ(current("FAKTURA_Z", "id_koris"), "SAVA-UVOZ");
    EXPECT_TRUE(cursor("FAKTURA_Z").value(u"tx_uvoz").text().contains(u"SJEDPB=10000"));
    EXPECT_TRUE(cursor("FAKTURA_Z").value(u"tx_koris").text().contains(u"SJEDPB=10000"));
    // With a consignee present, a new importer renews its own text, now with postcode 31000, and
    // leaves id_koris as it was.
    type("FAKTURA_Z", "id_uvoz", QStringLiteral("DRAVA-SPED"));
    EXPECT_EQ(current("FAKTURA_Z", "id_koris"), "SAVA-UVOZ") << "a consignee that is there stays";
    EXPECT_TRUE(cursor("FAKTURA_Z").value(u"tx_uvoz").text().contains(u"SJEDPB=31000"));
    type("FAKTURA_Z", "id_posilj", QStringLiteral("ALPEN-HANDEL"));
    EXPECT_TRUE(cursor("FAKTURA_Z").value(u"tx_posilj").text().contains(u"SIF_DRZAVE=040"));

    data()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(stored("faktura_z", "rok_plac", "uq_id", inv), QStringList({"30"}));
    EXPECT_EQ(stored("faktura_z", "uk_iznpla", "uq_id", inv), QStringList({"200,00"}));
    EXPECT_EQ(stored("faktura_z", "kid_val", "uq_id", inv), QStringList({"kn"}));
}

// The number has fixed places: five for the office, three, six for the serial and four for the
// year, parted by slashes. The office and date boxes write their own places and leave the others
// as they are.
TEST_F(InvoiceFormSetTest, TheDeclarationsControlNumberFollowsItsOfficeDateAndSerial)
{
    open();
    browse()->exectask(QStringLiteral("NEW"));
    // Reads the text untrimmed, unlike current(), because blanks in the number hold places and
    // trimming would hide a serial or year in the wrong position.
    const auto number = [this] { return cursor("FAKTURA_Z").value(u"ci_pr_kontbr").text(); };
    type("FAKTURA_Z", "ci_prijave_id", QStringLiteral("01007"));
    EXPECT_TEXT(number().left(5), "01007");
    type("FAKTURA_Z", "ci_pr_datum", QStringLiteral("05.02.2013"));
    EXPECT_TEXT(number(), "01007/   /      /2013");

    // One entry into the number box. The serial is kept right-aligned in its six places without
    // leading zeros, so 000123 becomes three blanks and 123, "12" typed left moves right, and
    // 000000 becomes blank.
    struct Case {
        const char* name;
        const char* typed;
        const char* kept;      // the number as stored
        // Decides three checks together: the box stays marked as changed, its text turns red and
        // exactly one message comes. An accepted entry gives black text and no message.
        bool refused;
    } cases[] = {
        {"a serial of 000123", "01007/ABC/000123/2013", "01007/ABC/   123/2013", false},
        {"a serial of 12 typed left", "01007/ABC/12    /2013", "01007/ABC/    12/2013", false},
        {"a serial of zeros", "01007/ABC/000000/2013", "01007/ABC/      /2013", false},
        {"a serial of letters is refused, the number kept as typed", "01007/ABC/12AB  /2013", "01007/ABC/12AB  /2013",
         true},
        {"a cleared number", "", "                     ", false},
    };
    // The cases share one unsaved invoice, and each entry replaces the number left by the one
    // before. The cleared number after the refused one also shows that a box recovers from red.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops earlier messages so that the count below belongs to this entry alone.
        sink.clear();
        type("FAKTURA_Z", "ci_pr_kontbr", QString::fromLatin1(c.typed));
        EXPECT_TEXT(number(), QString::fromLatin1(c.kept));
        EXPECT_EQ(bound("FAKTURA_Z", "ci_pr_kontbr")->lUpdated(), c.refused);
        EXPECT_EQ(bound("FAKTURA_Z", "ci_pr_kontbr")->textcolor(), c.refused ? QColor(Qt::red) : QColor(Qt::black));
        EXPECT_EQ(texts().size(), c.refused ? 1 : 0);
    }

    // an emptied date blanks the year, an office written into an empty number
    type("FAKTURA_Z", "ci_pr_kontbr", QStringLiteral("01007/ABC/   123/2013"));
    type("FAKTURA_Z", "ci_pr_datum", QString());
    // Just the four places of the year are blanked; office, middle part and serial stay, and the
    // next date fills the year in again with 2014.
    EXPECT_TEXT(number(), "01007/ABC/   123/    ");
    type("FAKTURA_Z", "ci_pr_datum", QStringLiteral("05.02.2014"));
    EXPECT_TEXT(number(), "01007/ABC/   123/2014");
}

// Covers two checks that treat an empty position differently: entering a mark beside one leaves
// the box black, while saving the same pair brings the warning.
TEST_F(InvoiceFormSetTest, ShipmentMarkAndPositionAreComparedAsTheyAreEnteredAndSaved)
{
    open();
    browse()->exectask(QStringLiteral("NEW"));
    const QColor orange(255, 128, 64);
    type("FAKTURA_Z", "id_pojpos", QStringLiteral("ALPE-23-0001"));
    EXPECT_EQ(bound("FAKTURA_Z", "id_pojpos")->textcolor(), QColor(Qt::black)) << "an empty position";
    type("FAKTURA_Z", "pozicija", QStringLiteral("ALPE-23-0002"));
    // A mismatch found from the position box colours both boxes. Correcting the position then
    // clears the colour of that box alone, so the mark's colour may be out of date until its own
    // check or a save.
    EXPECT_EQ(bound("FAKTURA_Z", "id_pojpos")->textcolor(), orange);
    EXPECT_EQ(bound("FAKTURA_Z", "pozicija")->textcolor(), orange);
    type("FAKTURA_Z", "pozicija", QStringLiteral("ALPE-23-0001"));
    EXPECT_EQ(bound("FAKTURA_Z", "pozicija")->textcolor(), QColor(Qt::black));
    EXPECT_EQ(bound("FAKTURA_Z", "id_pojpos")->textcolor(), orange) << "until it is checked again or saved";

    // the warning before a save, which goes on in every case
    struct Case {
        // The warning comes when there is a mark and the position does not carry it whole.
        // "ALPE-23-0001/A" carries the mark with something after it and passes; "ALPE-23" is too
        // short and warns; without a mark there is nothing to compare.
        const char* position;
        const char* mark;
        bool warns;
    } cases[] = {{"ALPE-23-0001", "ALPE-23-0001", false}, {"ALPE-23-0001/A", "ALPE-23-0001", false},
                 {"ALPE-23", "ALPE-23-0001", true},       {"", "ALPE-23-0001", true},
                 {"ALPE-23-0001", "", false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " / " + c.mark);
        // The first case is saved from the new record opened above. That save puts the record at
        // rest, so the later cases have to enter EDIT to change the same invoice.
        if (n++)
            browse()->exectask(QStringLiteral("EDIT"));
        type("FAKTURA_Z", "pozicija", QString::fromLatin1(c.position));
        type("FAKTURA_Z", "id_pojpos", QString::fromLatin1(c.mark));
        // Cleared after the typing and right before the save, so that the expected list holds what
        // the save itself says.
        sink.clear();
        data()->exectask(QStringLiteral("SAVE"));
        EXPECT_EQ(texts(), c.warns ? QStringList({invoices::HeaderRules::PositionWarning}) : QStringList());
        if (c.warns) {
            EXPECT_TRUE(sink.entries().value(0).isWait);
            EXPECT_EQ(sink.entries().value(0).seconds, 2);
        }
        // Read without a key, this returns the column of the whole table. A single value shows
        // that the warned save went through and that no case added a second invoice.
        EXPECT_EQ(stored("faktura_z", "pozicija"), QStringList({QString::fromLatin1(c.position)}));
        // A save resets the colour even where the pair still does not match.
        EXPECT_EQ(bound("FAKTURA_Z", "id_pojpos")->textcolor(), QColor(Qt::black));
    }
}

// An invoice priced by contract: the Austrian sender, 500 kg, in kuna at HNB's list
// of the document date.
QString pricedInvoice(platform::Database& db, const char* contract = "UG-1", const QDate& date = QDate(2013, 3, 4))
{
    // The sender's text carries country 040, which the contracts are made for. The bank and
    // document date choose the rate list: 04.03. lies between the lists of 01.03. and 05.03., so
    // the default date gives 7,5. The fields are stored directly, without the header boxes' rules.
    return addInvoice(db, {{"ozn_dok", "1-2013"}, {"id_posilj", "ALPEN-HANDEL"},
                           {"tx_posilj", nadOf("ALPEN-HANDEL", "8010", "040")}, {"brutto", dec("500")},
                           {"ozn_ugo", contract}, {"cid_val", "HRK"}, {"nid_val", "191"}, {"id_banke", "HNB"},
                           {"datum_dok", date}});
}

// Types into a new item and reads the buffered amounts without saving the item, so the cases leave
// the invoice totals alone. The second half checks the other columns that a service brings.
TEST_F(InvoiceFormSetTest, ItemBoxesTakeTheServiceTheContractPriceAndTheTax)
{
    // UG-2 multiplies its 10 EUR by the quantity, while UG-1 has a flat amount. That makes it the
    // contract whose price depends on a quantity typed after the service.
    addContract(tdb.db(), "UG-2", "#IZNOS# * #KOL#", "10");
    struct Step {
        const char* box;
        const char* typed;
    };
    struct Case {
        const char* name;
        const char* contract;
        // The document date, which picks the latest rate list on or before it: 04.03. takes 7,5,
        // 06.03. takes 7,6, and 28.02. finds none.
        QDate date;
        // Typed in this order. The service comes first because choosing it fills in the amount and
        // the tariff, which the later price, quantity or tax then changes.
        QList<Step> steps;
        const char* base;
        const char* tax;
        const char* total;
        // The exempted percentage. SKLADISTE has 100 for PDV, so 20,00 bears no tax instead of
        // 5,00. TROSARINSKO has an exemption with a row for TROS alone, so PDV is charged in full:
        // 80,00 gives 20,00.
        const char* exempt;
        const char* told;   // "" nothing
    };
    const QDate d = QDate(2013, 3, 4);
    // Some of the sums: 10,01 at 25 % is 2,5025, rounded to 2,50. UG-2 gives 10 EUR x 3 = 30 EUR,
    // at 7,5 is 225,00, with 56,25 tax. CARINJENJE has no contract price, so its own 45,00 stands.
    // A tax typed as 10 is kept and added, 45,00 + 10,00 = 55,00, instead of the 11,25 that the
    // tariff would give.
    const Case cases[] = {
        {"12,50 x 4 at 25 %, the service's amount kept when its contract price is 0", "UG-1", d,
         {{"sifra", "CARINJENJE"}, {"cijena", "12,50"}, {"kolicina", "4"}}, "50,00", "12,50", "62,50", "0,00", ""},
        {"the service's default amount when no contract prices it", "UG-1", d, {{"sifra", "CARINJENJE"}}, "45,00",
         "11,25", "56,25", "0,00", ""},
        {"an exemption of 100 % for the service's tax type", "UG-1", d, {{"sifra", "SKLADISTE"}}, "20,00", "0,00",
         "20,00", "100,00", ""},
        {"an exemption without a row for the tax type", "UG-1", d, {{"sifra", "TROSARINSKO"}}, "80,00", "20,00",
         "100,00", "0,00", ""},
        {"10,01 at 25 %", "UG-1", d, {{"sifra", "CARINJENJE"}, {"cijena", "10,01"}, {"kolicina", "1"}}, "10,01", "2,50",
         "12,51", "0,00", ""},
        {"100 EUR by contract at 7,5 on the list of 01.03.2013", "UG-1", d, {{"sifra", "PRIJEVOZ"}}, "750,00", "187,50",
         "937,50", "0,00", ""},
        {"at 7,6 on the list of 05.03.2013 for an invoice of the 6th", "UG-1", QDate(2013, 3, 6),
         {{"sifra", "PRIJEVOZ"}}, "760,00", "190,00", "950,00", "0,00", ""},
        {"a quantity typed while the price is 0 asks the contract with it", "UG-2", d,
         {{"sifra", "PRIJEVOZ"}, {"kolicina", "3"}}, "225,00", "56,25", "281,25", "0,00", ""},
        {"no list on or before the date: the amount kept and the clerk told", "UG-1", QDate(2013, 2, 28),
         {{"sifra", "PRIJEVOZ"}}, "0,00", "0,00", "0,00", "0,00",
         "Nema tečaja za EUR na tečajnoj listi banke HNB na dan 28.02.2013; cijena po ugovoru nije preračunata"},
        {"a tax typed by hand forms the total", "UG-1", d, {{"sifra", "CARINJENJE"}, {"iznpor", "10"}}, "45,00",
         "10,00", "55,00", "0,00", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString inv = pricedInvoice(tdb.db(), c.contract, c.date);
        // The first invoice is stored before the set opens. The later ones are added beside the
        // open set, and openItems has to find them by walking the list again.
        if (!fs)
            open();
        openItems(inv);
        ASSERT_EQ(shown(), QStringList({"frmBrowse", "frmData", "frmBrowse1"})) << n++;
        itemlist()->exectask(QStringLiteral("NEW"));
        sink.clear();
        for (const Step& st : c.steps)
            type("FAKTURA_S", st.box, QString::fromUtf8(st.typed));
        EXPECT_EQ(current("FAKTURA_S", "iznbp"), c.base);
        EXPECT_EQ(current("FAKTURA_S", "iznpor"), c.tax);
        EXPECT_EQ(current("FAKTURA_S", "iznos"), c.total);
        EXPECT_EQ(current("FAKTURA_S", "osl_stopa"), c.exempt);
        EXPECT_EQ(texts(), *c.told ? QStringList({QString::fromUtf8(c.told)}) : QStringList());
        // Left from the inside out: the new item is dropped, then the item list and the header
        // form are closed. The invoice list is locked while an item is being entered, so the next
        // case could not move to its own invoice otherwise.
        item()->exectask(QStringLiteral("REVERT"));
        itemlist()->exectask(QStringLiteral("EXIT"));
        data()->exectask(QStringLiteral("REVERT"));
    }

    // the service's columns: text, tariff with its rate and tax type, unit, currency, scheme
    itemlist();
    // One of the invoices left by the loop serves here, as SKLADISTE is not priced by contract.
    openItems(stored("faktura_z", "uq_id").value(0));
    itemlist()->exectask(QStringLiteral("NEW"));
    type("FAKTURA_S", "sifra", QStringLiteral("SKLADISTE"));
    // por_stopa and sifra_por are not in the service's row; they come from the tariff PDV25 that
    // it names.
    for (const auto& [field, want] : {std::pair{"tekst", "Skladištenje"}, {"por_tar", "PDV25"}, {"por_stopa", "25,00"},
                                      {"sifra_por", "PDV"}, {"id_porosl", "IZVOZ"}, {"sif_mje_t", "POS"},
                                      {"cid_val", "HRK"}})
        EXPECT_EQ(current("FAKTURA_S", field), QString::fromUtf8(want)) << field;
    EXPECT_TRUE(cursor("FAKTURA_S").value(u"tx_porosl").text().contains(u"TEKST=Usluge u izvozu"));
    EXPECT_EQ(current("FAKTURA_S", "id_parent"), current("FAKTURA_Z", "uq_id"));
    // a service without a unit: no price or quantity
    type("FAKTURA_S", "sifra", QStringLiteral("PAUSAL"));
    // PAUSAL has no sif_mje_t, and without a unit there is nothing to multiply.
    EXPECT_FALSE(box("FAKTURA_S", "cijena")->isEnabled());
    EXPECT_FALSE(box("FAKTURA_S", "kolicina")->isEnabled());
    // 30,00 at 10 %. It also shows that the exemption of the service chosen before is gone, since
    // 100 % off PDV would have left 0,00.
    EXPECT_EQ(current("FAKTURA_S", "iznpor"), "3,00") << "its own tariff of 10 %";
    type("FAKTURA_S", "sifra", QStringLiteral("CARINJENJE"));
    EXPECT_TRUE(box("FAKTURA_S", "cijena")->isEnabled());
    EXPECT_TRUE(box("FAKTURA_S", "kolicina")->isEnabled());
}

// The starting totals have no item rows behind them, so a result formed by summing the items would
// differ from one that adds and subtracts each change. The test expects the second way and ends at
// the totals it began with.
TEST_F(InvoiceFormSetTest, EachItemSaveAndDeleteMovesTheTotalsOnce)
{
    const QString inv = addInvoice(tdb.db(), {{"ozn_dok", "1-2013"}, {"uk_iznbp", dec("80")}, {"uk_iznpor", dec("20")},
                                              {"uk_iznfak", dec("100")}, {"uk_iznupl", dec("20")},
                                              {"uk_iznpla", dec("80")}});
    open();
    openItems(inv);
    ASSERT_EQ(shown(), QStringList({"frmBrowse", "frmData", "frmBrowse1"}));

    // a new item of 62,50
    itemlist()->exectask(QStringLiteral("NEW"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse", "frmData", "frmBrowse1", "frmdata1"}));
    EXPECT_EQ(mode("FAKTURA_S"), 2);
    EXPECT_FALSE(navigates("FAKTURA_Z")) << "the invoice may not move under its new item";
    type("FAKTURA_S", "sifra", QStringLiteral("CARINJENJE"));
    type("FAKTURA_S", "cijena", QStringLiteral("12,50"));
    type("FAKTURA_S", "kolicina", QStringLiteral("4"));
    item()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse", "frmData", "frmBrowse1"}));
    EXPECT_EQ(mode("FAKTURA_S"), 0);
    EXPECT_TRUE(navigates("FAKTURA_Z"));
    // The item's 50,00, 12,50 and 62,50 are added to 80,00, 20,00 and 100,00. The amount to pay is
    // 162,50 less the advance of 20,00.
    EXPECT_EQ(totals(inv), QStringList({"130,00", "32,50", "162,50", "20,00", "142,50"}));
    EXPECT_EQ(stored("faktura_s", "iznos", "id_parent", inv), QStringList({"62,50"}));
    EXPECT_EQ(shownText("FAKTURA_Z", "uk_iznfak"), "162,50") << "the header form shows them";
    EXPECT_EQ(shownText("FAKTURA_Z", "uk_iznpla"), "142,50");
    // The item's save has written the header too; a change still waiting in the buffer could be
    // written again by a later save.
    EXPECT_FALSE(cursor("FAKTURA_Z").hasPendingChanges());
    EXPECT_EQ(fs->itemgrid()->model()->rowCount(), 1);

    // changed to 50,00
    itemlist()->exectask(QStringLiteral("EDIT"));
    type("FAKTURA_S", "cijena", QStringLiteral("10"));
    EXPECT_EQ(current("FAKTURA_S", "iznos"), "50,00");
    item()->exectask(QStringLiteral("SAVE"));
    // Only the difference counts: the base falls from 50,00 to 40,00, so 130,00 becomes 120,00,
    // and the tax falls by 2,50.
    EXPECT_EQ(totals(inv), QStringList({"120,00", "30,00", "150,00", "20,00", "130,00"}));

    // a save refused for a box that holds a rejected value, then corrected, counts once
    itemlist()->exectask(QStringLiteral("NEW"));
    type("FAKTURA_S", "sifra", QStringLiteral("CARINJENJE"));
    type("FAKTURA_S", "por_tar", QStringLiteral("NEMA"));
    EXPECT_EQ(bound("FAKTURA_S", "por_tar")->textcolor(), QColor(Qt::red));
    item()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse", "frmData", "frmBrowse1", "frmdata1"}));
    EXPECT_EQ(mode("FAKTURA_S"), 2) << "mode and lock stay";
    EXPECT_FALSE(navigates("FAKTURA_Z"));
    EXPECT_EQ(totals(inv), QStringList({"120,00", "30,00", "150,00", "20,00", "130,00"}));
    // If the refused save left its 56,25 in the buffer, the corrected one would add it a second
    // time and reach 262,50 instead of 206,25.
    EXPECT_EQ(current("FAKTURA_Z", "uk_iznfak"), "150,00") << "the buffered totals are back";
    type("FAKTURA_S", "por_tar", QStringLiteral("PDV25"));
    item()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(totals(inv), QStringList({"165,00", "41,25", "206,25", "20,00", "186,25"}));

    // a price typed and saved by Ctrl+W from its box counts with its new amounts
    itemlist()->exectask(QStringLiteral("EDIT"));
    typeOnly("FAKTURA_S", "cijena", QStringLiteral("20"));
    type("FAKTURA_S", "kolicina", QStringLiteral("2"));
    // The box is not left, so its value is still pending when SAVE comes and the save has to take
    // it in first. 30 x 2 gives 60,00 and 75,00 with tax; the earlier price of 20 would give
    // 50,00.
    typeOnly("FAKTURA_S", "cijena", QStringLiteral("30"));
    item()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(stored("faktura_s", "iznos", "id_parent", inv).value(1), "75,00");
    EXPECT_EQ(totals(inv), QStringList({"180,00", "45,00", "225,00", "20,00", "205,00"}));

    // deletes ask; each one takes its item's stored amounts off
    sink.answer = 7;
    itemlist()->exectask(QStringLiteral("DELETE"));
    EXPECT_EQ(texts().last(), "Želite obrisati podatak ?");
    EXPECT_EQ(stored("faktura_s", "iznos", "id_parent", inv).size(), 2);
    sink.answer = 6;
    // Moves the item list, not the invoices, to the first item, whose total is 50,00. The one of
    // 75,00 has to remain.
    fs->movefirst(QStringLiteral("FAKTURA_S"));
    itemlist()->exectask(QStringLiteral("DELETE"));
    EXPECT_EQ(stored("faktura_s", "iznos", "id_parent", inv), QStringList({"75,00"}));
    EXPECT_EQ(totals(inv), QStringList({"140,00", "35,00", "175,00", "20,00", "155,00"}));
    EXPECT_EQ(shownText("FAKTURA_Z", "uk_iznfak"), "175,00");
    itemlist()->exectask(QStringLiteral("DELETE"));
    EXPECT_TRUE(stored("faktura_s", "iznos", "id_parent", inv).isEmpty());
    EXPECT_EQ(totals(inv), QStringList({"80,00", "20,00", "100,00", "20,00", "80,00"}));
}

// The mark and the position X-1 do not match throughout, so a missing warning means that the check
// did not run, not that it passed.
TEST_F(InvoiceFormSetTest, StavkeAfterARefusedHeaderSaveKeepsTheFormAndAnItemSaveWarnsOfNoPosition)
{
    const QString inv = addInvoice(tdb.db(), {{"ozn_dok", "1-2013"}, {"id_pojpos", "ALPE-23-0001"}, {"pozicija", "X-1"}});
    open();
    browse()->exectask(QStringLiteral("EDIT"));
    type("FAKTURA_Z", "cid_val", QStringLiteral("XYZ"));
    EXPECT_EQ(bound("FAKTURA_Z", "cid_val")->textcolor(), QColor(Qt::red));
    sink.clear();
    // "Stavke" saves the edited header before it shows the items. The rejected currency stops that
    // save, so the item list must not open.
    data()->exectask(QStringLiteral("STAVKE"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse", "frmData"})) << "no items without the header's save";
    EXPECT_EQ(mode("FAKTURA_Z"), 1);
    EXPECT_FALSE(navigates("FAKTURA_Z")) << "mode and lock stay";
    EXPECT_TRUE(data()->lupdated());
    // The warning belongs to the attempt and not to its success: it comes although the save is
    // then refused.
    EXPECT_EQ(texts(), QStringList({invoices::HeaderRules::PositionWarning})) << "the position, before the save";
    type("FAKTURA_Z", "cid_val", QStringLiteral("HRK"));
    sink.clear();
    data()->exectask(QStringLiteral("STAVKE"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse", "frmData", "frmBrowse1"}));
    EXPECT_EQ(mode("FAKTURA_Z"), 0);
    EXPECT_TRUE(navigates("FAKTURA_Z"));
    EXPECT_EQ(stored("faktura_z", "cid_val", "uq_id", inv), QStringList({"HRK"}));

    // an item's save writes the header with it, without a header save's warning
    itemlist()->exectask(QStringLiteral("NEW"));
    type("FAKTURA_S", "sifra", QStringLiteral("CARINJENJE"));
    sink.clear();
    item()->exectask(QStringLiteral("SAVE"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    // The header was stored without totals, so they are the item's own amounts: 45,00 and 25 % of
    // it.
    EXPECT_EQ(totals(inv), QStringList({"45,00", "11,25", "56,25", "0,00", "56,25"}));
}

// The stored totals are the sums of the two items, 50 + 40 and 12,50 + 10, so taking both off has
// to end exactly at zero.
TEST_F(InvoiceFormSetTest, AllItemsDeletedLeaveZeroTotalsAndMinusTheAdvance)
{
    const QString inv = addInvoice(tdb.db(), {{"uk_iznbp", dec("90")}, {"uk_iznpor", dec("22.50")},
                                              {"uk_iznfak", dec("112.50")}, {"uk_iznupl", dec("20")},
                                              {"uk_iznpla", dec("92.50")}});
    addItem(tdb.db(), inv, "CARINJENJE", "50", "12.50", "62.50");
    addItem(tdb.db(), inv, "CARINJENJE", "40", "10", "50");
    open();
    openItems(inv);
    sink.answer = 6;
    // Deleted twice without moving, since the remaining item becomes the current one.
    itemlist()->exectask(QStringLiteral("DELETE"));
    itemlist()->exectask(QStringLiteral("DELETE"));
    EXPECT_TRUE(stored("faktura_s", "iznos", "id_parent", inv).isEmpty());
    // Deleting items does not touch the advance, so 0,00 - 20,00 leaves -20,00 to pay; the amount
    // is not held at zero.
    EXPECT_EQ(totals(inv), QStringList({"0,00", "0,00", "0,00", "20,00", "-20,00"}));

    // the invoice goes with its items, after the question
    addItem(tdb.db(), inv, "CARINJENJE", "40", "10", "50");
    itemlist()->exectask(QStringLiteral("EXIT"));
    data()->exectask(QStringLiteral("REVERT"));
    browse()->exectask(QStringLiteral("DELETE"));
    EXPECT_TRUE(stored("faktura_z", "uq_id").isEmpty());
    // The last item was written straight to the table while the item list was open, and it still
    // goes with its invoice.
    EXPECT_TRUE(stored("faktura_s", "uq_id").isEmpty());
}

// A posted invoice can still be opened and edited; the refusal comes at the save or after the
// delete question. The test tries header, item and invoice in turn, then takes the posting away
// and repeats the item's change.
TEST_F(InvoiceFormSetTest, APostedInvoiceIsNeitherSavedNorDeletedUntilTheStatusTakesThePostingAway)
{
    const QString inv = addInvoice(tdb.db(), {{"ozn_dok", "1-2013"}, {"uk_iznbp", dec("50")}, {"uk_iznpor", dec("12.50")},
                                              {"uk_iznfak", dec("62.50")}, {"uk_iznpla", dec("62.50")}});
    addItem(tdb.db(), inv, "CARINJENJE", "50", "12.50", "62.50");
    open();
    sink.answer = 6;
    // clickStatus queues the click before it runs the action, because the dialog holds the call
    // until it is answered. The click turns the box over: the first posts the invoice and the
    // later one unposts it.
    clickStatus([&] { browse()->exectask(QStringLiteral("SETSTATUS")); });
    EXPECT_EQ(stored("faktura_z", "accounted"), QStringList({".T."}));
    EXPECT_TRUE(fs->posted());

    const QString posted = invoices::InvoiceFormSet::PostedMessage;
    // the header: the save refused with the message, the edits kept
    browse()->exectask(QStringLiteral("EDIT"));
    type("FAKTURA_Z", "ozn_dok", QStringLiteral("1-2013/X"));
    sink.clear();
    data()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(texts(), QStringList({posted}));
    EXPECT_TRUE(sink.entries().value(0).isWait) << "a wait window of a second";
    EXPECT_EQ(sink.entries().value(0).seconds, 1);
    EXPECT_TRUE(data()->lupdated());
    EXPECT_EQ(shownText("FAKTURA_Z", "ozn_dok"), "1-2013/X");
    EXPECT_EQ(stored("faktura_z", "ozn_dok"), QStringList({"1-2013"}));
    // "Stavke" shows the items without a save
    data()->exectask(QStringLiteral("REVERT"));
    browse()->exectask(QStringLiteral("EDIT"));
    data()->exectask(QStringLiteral("STAVKE"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse", "frmData", "frmBrowse1"}));
    EXPECT_EQ(fs->itemgrid()->model()->rowCount(), 1);
    // an item: its save refused, its delete too
    itemlist()->exectask(QStringLiteral("EDIT"));
    type("FAKTURA_S", "cijena", QStringLiteral("20"));
    type("FAKTURA_S", "kolicina", QStringLiteral("1"));
    sink.clear();
    item()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(texts(), QStringList({posted}));
    EXPECT_EQ(shown(), QStringList({"frmBrowse", "frmData", "frmBrowse1", "frmdata1"}));
    // The refused item is still open with its edits and has to be dropped before the list's delete
    // can be tried.
    item()->exectask(QStringLiteral("REVERT"));
    sink.clear();
    itemlist()->exectask(QStringLiteral("DELETE"));
    // The question comes first and the refusal after the answer Yes, so both texts are expected in
    // this order.
    EXPECT_EQ(texts(), QStringList({"Želite obrisati podatak ?", posted}));
    EXPECT_EQ(stored("faktura_s", "iznos"), QStringList({"62,50"}));
    // the invoice itself
    itemlist()->exectask(QStringLiteral("EXIT"));
    data()->exectask(QStringLiteral("REVERT"));
    sink.clear();
    browse()->exectask(QStringLiteral("DELETE"));
    EXPECT_EQ(texts(), QStringList({"Želite obrisati podatak ?", posted}));
    EXPECT_EQ(stored("faktura_z", "uq_id").size(), 1);
    // Neither refused attempt moved the totals; the item's change alone would have made them
    // 20,00, 5,00 and 25,00.
    EXPECT_EQ(totals(inv), QStringList({"50,00", "12,50", "62,50", "0,00", "62,50"}));

    // the status dialog takes the posting away; then the item saves
    clickStatus([&] { browse()->exectask(QStringLiteral("SETSTATUS")); });
    EXPECT_EQ(stored("faktura_z", "accounted"), QStringList({".F."}));
    openItems(inv);
    itemlist()->exectask(QStringLiteral("EDIT"));
    type("FAKTURA_S", "cijena", QStringLiteral("20"));
    type("FAKTURA_S", "kolicina", QStringLiteral("1"));
    item()->exectask(QStringLiteral("SAVE"));
    // The same change as refused before, 20 x 1, now replaces the item's 50,00 in the totals.
    EXPECT_EQ(totals(inv), QStringList({"20,00", "5,00", "25,00", "0,00", "25,00"}));
}

} // namespace
