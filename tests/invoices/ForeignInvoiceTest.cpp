// The foreign-currency invoice through the framework's calls: the defaults of a new
// invoice, the rate stored at each header save and a save refused without one, the
// shipment picked with its header (a dispatched one with consignee and sender
// swapped), its kuna charge lines billed in the invoice currency and language, the
// advance text and the contact person, and the print form that follows the position.

#include "tests/invoices/InvoiceFixture.h"

#include "framework/forms/FormSetRegistry.h"

using namespace invtest;
using platform::Decimal;
using platform::Value;

namespace {

// Adds to the base fixture's data two languages, a contact person, a foreign service text, a USD
// rate and three shipments. The expected values in the tests below come from these rows, so a
// change here moves them too.
class ForeignInvoiceTest : public InvoiceTest {
protected:
    ForeignInvoiceTest()
    {
        platform::Database& db = tdb.db();
        mdtest::registerPicker(R"({"form": "testjezici", "table": "language", "caption": "Jezici",
                                   "boxes": [{"field": "lang_id"}, {"field": "naziv"}]})");
        // Names the picker registered just above as the directory for languages.
        ensureLookup(db, "LANGUAGE", "testjezici");
        addRow(db, "language", {{"lang_id", "191"}, {"naziv", "Hrvatski"}});
        addRow(db, "language", {{"lang_id", "826"}, {"naziv", "Engleski"}});
        setField(db, "imenik", "skr_naziv", "ALPEN-HANDEL", "osoba_1", Value(QStringLiteral("Hans Berger")));
        // The texts are kept by language number, padded with blanks, with the text between slashes
        // and a carriage return after each. An invoice in language 826 takes "Customs clearance"
        // from here.
        setField(db, "usluge", "sifra", "CARINJENJE", "ino_txt",
                 Value(QStringLiteral("276       /Zollabfertigung/\r826       /Customs clearance/\r")));
        // USD quoted per 100 units on the list of 04.03.2013 of PBZ
        const QString pbz = mdtest::addList(db, "PBZ", "7", QDate(2013, 3, 4));
        mdtest::addRate(db, pbz, "840", "USD", "750", 100);

        // a received shipment of a consolidated header, and a dispatched one
        const QString in = addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "ULAZ"}, {"zbirpos_id", "ZB-1"},
                                                  {"inosped_pozicija", "HAWB-77"}, {"vozilo_regbr", "ZG-1-AB"},
                                                  {"ci_pr_kontbr", "01007/ZZ /   123/2013"}});
        // The charge line holds the service, its kuna amounts and the mark of who pays.
        // #POSILJALAC# names the sender, so ALPEN-HANDEL becomes the customer when this shipment
        // is picked.
        addRow(db, "pojpos_z", {{"uq_iduzbpos", in}, {"item_id", "ZBPOS"}, {"oper_id", "ULAZ"}, {"id_pojpos", "3-0042"},
                                {"id_uvoz", "SAVA-UVOZ"}, {"id_koris", "SAVA-UVOZ"}, {"id_posilj", "ALPEN-HANDEL"},
                                {"inosped_pozicija", "KUPCEVA-1"}, {"lade_m", dec("2.4")}, {"volumen", dec("6.5")},
                                {"brutto", dec("500")},
                                {"obracun", "CARINJENJE/750,00/0,00/750,00/25,00/0/0/#POSILJALAC#/ /.f./\r"}});
        // This mark begins with the whole of 3-0042, so a search by beginning could confuse the
        // two. The other importer, DRAVA-SPED, would show up in the invoice if the wrong row were
        // taken.
        addRow(db, "pojpos_z", {{"uq_iduzbpos", in}, {"item_id", "ZBPOS"}, {"oper_id", "ULAZ"},
                                {"id_pojpos", "3-00421"}, {"id_uvoz", "DRAVA-SPED"}});
        const QString out = addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "IZLAZ"}, {"zbirpos_id", "IZ-1"}});
        // A dispatched shipment hangs on its header by uq_idizbpos, where the received ones use
        // uq_iduzbpos. Its consignee is ALPEN-HANDEL and its sender SAVA-UVOZ, the reverse of what
        // the invoice is to show.
        addRow(db, "pojpos_z", {{"uq_idizbpos", out}, {"item_id", "ZBPOS"}, {"oper_id", "IZLAZ"},
                                {"id_pojpos", "7-0100"}, {"id_uvoz", "SAVA-UVOZ"}, {"id_koris", "ALPEN-HANDEL"},
                                {"id_posilj", "SAVA-UVOZ"},
                                {"obracun", "PAUSAL/75,00/0,00/75,00/10,00/0/0/#KORISNIK#/ /.f./\r"}});
    }
    // Opens the form set and keeps it in the inherited fs, which the tests go on to use. The check
    // is an EXPECT because gtest's ASSERT macros need a function that returns void.
    invoices::InvoiceFormSet* openForeign()
    {
        fs = qobject_cast<invoices::InvoiceFormSet*>(
            framework::FormSetRegistry::instance().open(QStringLiteral("sdevfakt")));
        EXPECT_NE(fs, nullptr);
        return fs;
    }
    // A new invoice dated 04.03.2013.
    void newInvoice()
    {
        // The date is fixed so that the rate does not depend on the day of the run: on 04.03.2013
        // the euro stands at 7,5 by the HNB list of 01.03.2013.
        browse()->exectask(QStringLiteral("NEW"));
        type("FAKTURA_Z", "datum_dok", QStringLiteral("04.03.2013"));
    }
    // The values of the invoice's items joined by a bar, so a single item gives its bare value and
    // an unexpected second one breaks the comparison.
    QString items(const QString& inv, const char* field) const { return stored("faktura_s", field, "id_parent", inv).join(u'|'); }
};

TEST_F(ForeignInvoiceTest, ANewInvoiceIsInEnglishInEurosAtTheHnbListPayableIn30Days)
{
    openForeign();
    EXPECT_TEXT(browse()->caption(), "Devizna faktura - pregled");
    EXPECT_EQ(browse()->cobrasci, "SDEVFAKT;SPECDEVFAKT");
    browse()->exectask(QStringLiteral("NEW"));
    EXPECT_EQ(current("FAKTURA_Z", "item_id"), "SDEVFAKT");
    EXPECT_EQ(current("FAKTURA_Z", "rok_plac"), "30");
    EXPECT_EQ(current("FAKTURA_Z", "lang_id"), "826");
    EXPECT_EQ(current("FAKTURA_Z", "id_banke"), "HNB");
    EXPECT_EQ(current("FAKTURA_Z", "cid_val"), "EUR");
    EXPECT_EQ(current("FAKTURA_Z", "nid_val"), "978");
    EXPECT_EQ(current("FAKTURA_Z", "kid_val"), "EUR");
    // Measured from the invoice's own supply date, so the check holds whatever date a new invoice
    // starts with.
    EXPECT_EQ(cursor("FAKTURA_Z").value(u"datum_val").date(), cursor("FAKTURA_Z").value(u"datum_dvo").date().addDays(30));
    EXPECT_EQ(current("FAKTURA_Z", "issuerrep"), "Ana Horvat");
    EXPECT_EQ(current("FAKTURA_Z", "issuerrepoib"), "");
    EXPECT_EQ(current("FAKTURA_Z", "fispaycode"), "");
    // A box that is gone does not mean a field that is gone: lade_m and volumen have no box here,
    // yet picking a shipment still fills both.
    for (const char* gone : {"doctime", "fispaycode", "sch_knj", "issuerrepoib", "lade_m", "volumen"})
        EXPECT_EQ(box("FAKTURA_Z", gone), nullptr) << gone;
    for (const char* added : {"lang_id", "pozicija_kupca", "ref_kupca", "inosped_pozicija", "vozilo_regbr",
                              "vozilo_regbr_prik", "kontejner"})
        EXPECT_NE(box("FAKTURA_Z", added), nullptr) << added;

    // the advance text in the invoice language; a filled one stays
    struct { const char* language; const char* uplate; const char* becomes; } cases[] = {
        {"191", "", "Uplaćeno avansom od"}, {"826", "", "Payment in advance on"}, {"", "", "Payment in advance on"},
        {"191", "Uplata 1", "Uplata 1"},
    };
    for (const auto& c : cases) {
        // Language and text are put straight into the cursor to set up the case; the paid amount
        // typed afterwards is what brings in the advance text. An empty language gives the English
        // one.
        cursor("FAKTURA_Z").setValue(u"lang_id", QString::fromLatin1(c.language));
        cursor("FAKTURA_Z").setValue(u"uplate", QString::fromUtf8(c.uplate));
        data()->refreshform();
        type("FAKTURA_Z", "uk_iznupl", QStringLiteral("10"));
        EXPECT_EQ(current("FAKTURA_Z", "uplate"), QString::fromUtf8(c.becomes)) << c.language << c.uplate;
    }

    // the customer's contact person
    type("FAKTURA_Z", "id_kupca", QStringLiteral("ALPEN-HANDEL"));
    EXPECT_EQ(current("FAKTURA_Z", "ref_kupca"), "Hans Berger");
}

// The list used is the latest one not after the invoice date: 04.03.2013 takes the HNB list of
// 01.03.2013, 05.03.2013 has a newer rate, and 28.02.2013 finds none, since a later list does not
// count. USD is refused at HNB although PBZ quotes it, so a bank does not borrow another's rate.
// The stored rate is for one unit: 750 per 100 gives 7,5.
TEST_F(ForeignInvoiceTest, EachHeaderSaveStoresTheRateOrIsRefusedWithoutOne)
{
    openForeign();
    struct Case {
        const char* bank;
        const char* currency;
        const char* date;
        const char* rate;   // stored; "" refused with the message
        const char* message;
    } cases[] = {
        {"PBZ", "USD", "04.03.2013", "7,500000000000", ""},   // 750 per 100 units
        {"HNB", "EUR", "04.03.2013", "7,500000000000", ""},   // the list of 01.03.2013
        {"HNB", "EUR", "05.03.2013", "7,600000000000", ""},
        {"HNB", "HRK", "04.03.2013", "1,000000000000", ""},   // the list's own currency
        {"HNB", "USD", "04.03.2013", "", "Nema tečaja za USD na tečajnoj listi banke HNB na dan 04.03.2013"},
        {"HNB", "EUR", "28.02.2013", "", "Nema tečaja za EUR na tečajnoj listi banke HNB na dan 28.02.2013"},
        {"HNB", "EUR", "", "", "Nema tečaja za EUR na tečajnoj listi banke HNB: upišite datum računa"},
    };
    for (const Case& c : cases) {
        browse()->exectask(QStringLiteral("NEW"));
        type("FAKTURA_Z", "datum_dok", QString::fromLatin1(c.date));
        type("FAKTURA_Z", "id_banke", QString::fromLatin1(c.bank));
        type("FAKTURA_Z", "cid_val", QString::fromLatin1(c.currency));
        type("FAKTURA_Z", "ozn_dok", QStringLiteral("D-7"));
        // Read before the save, because a new invoice already has its id and a refused one must be
        // shown to have left no row under it.
        const QString inv = current("FAKTURA_Z", "uq_id");
        sink.clear();
        data()->exectask(QStringLiteral("SAVE"));
        // An empty rate in the table marks a case whose save must be refused; the checks for that
        // follow the continue.
        if (*c.rate) {
            EXPECT_EQ(stored("faktura_z", "tecaj", "uq_id", inv), QStringList({c.rate})) << c.bank << c.currency << c.date
                                                                                        << texts().join(u'|').toStdString();
            continue;
        }
        EXPECT_TRUE(stored("faktura_z", "uq_id", "uq_id", inv).isEmpty()) << c.currency << c.date;
        EXPECT_TRUE(texts().contains(QString::fromUtf8(c.message))) << texts().join(u'|').toStdString();
        EXPECT_EQ(mode("FAKTURA_Z"), 2) << "the edits stay";
        EXPECT_EQ(current("FAKTURA_Z", "ozn_dok"), "D-7");
        // Drops the refused invoice, which is still being edited, so that the next case starts
        // from a fresh one.
        data()->exectask(QStringLiteral("REVERT"));
    }
}

// The kuna line of 750,00 at 7,5 gives 100,00 EUR; the tax of 25 percent adds 25,00, which makes
// 125,00.
TEST_F(ForeignInvoiceTest, TheShipmentWithItsHeaderAndItsKunaLinesInEurosAndEnglish)
{
    openForeign();
    newInvoice();
    type("FAKTURA_Z", "id_pojpos", QStringLiteral("3-0042"));
    EXPECT_EQ(current("FAKTURA_Z", "id_uvoz"), "SAVA-UVOZ");
    EXPECT_EQ(current("FAKTURA_Z", "id_koris"), "SAVA-UVOZ");
    EXPECT_EQ(current("FAKTURA_Z", "id_posilj"), "ALPEN-HANDEL");
    EXPECT_EQ(current("FAKTURA_Z", "inosped_pozicija"), "HAWB-77") << "the header's";
    EXPECT_EQ(current("FAKTURA_Z", "vozilo_regbr"), "ZG-1-AB");
    EXPECT_EQ(current("FAKTURA_Z", "ci_pr_kontbr"), "01007/ZZ /   123/2013");
    EXPECT_EQ(current("FAKTURA_Z", "pozicija_kupca"), "KUPCEVA-1") << "the shipment's own position";
    EXPECT_EQ(current("FAKTURA_Z", "lade_m"), "2,40") << "bulky goods are priced by them";
    EXPECT_EQ(current("FAKTURA_Z", "volumen"), "6,50");
    // Comes from the #POSILJALAC# mark in the charge line, which picks the sender, and the contact
    // person follows from that customer.
    EXPECT_EQ(current("FAKTURA_Z", "id_kupca"), "ALPEN-HANDEL");
    EXPECT_EQ(current("FAKTURA_Z", "ref_kupca"), "Hans Berger");
    EXPECT_EQ(current("FAKTURA_Z", "costcenter_id"), "16801233");

    data()->exectask(QStringLiteral("SAVE"));
    const QString inv = current("FAKTURA_Z", "uq_id");
    // The shipment's charge line is by now a stored item of this invoice, found by the invoice's
    // id.
    EXPECT_EQ(items(inv, "iznbp"), "100,00") << "750,00 kn at 7,5";
    EXPECT_EQ(items(inv, "iznos"), "125,00");
    // The item carries both texts: tekst in the invoice's language, from the service's foreign
    // texts, and tekst_dom in Croatian.
    EXPECT_EQ(items(inv, "tekst"), "Customs clearance");
    EXPECT_EQ(items(inv, "tekst_dom"), "Carinsko posredovanje");
    // In order: before tax, tax, with tax, paid, to pay. Nothing was paid, so the last equals the
    // third.
    EXPECT_EQ(totals(inv), QStringList({"100,00", "25,00", "125,00", "0,00", "125,00"}));
    EXPECT_EQ(stored("faktura_z", "tecaj", "uq_id", inv), QStringList({"7,500000000000"}));
}

// The swap changes what the invoice shows, not who pays. The payer's mark is resolved against the
// shipment's own fields; resolved after the swap, #KORISNIK# would give SAVA-UVOZ instead of
// ALPEN-HANDEL.
TEST_F(ForeignInvoiceTest, ADispatchedShipmentSwapsConsigneeAndSenderButPaysByItsOwnParties)
{
    openForeign();
    newInvoice();
    type("FAKTURA_Z", "id_pojpos", QStringLiteral("7-0100"));
    EXPECT_EQ(current("FAKTURA_Z", "id_posilj"), "ALPEN-HANDEL") << "its consignee";
    EXPECT_EQ(current("FAKTURA_Z", "id_koris"), "SAVA-UVOZ") << "its sender";
    EXPECT_EQ(current("FAKTURA_Z", "id_kupca"), "ALPEN-HANDEL") << "#KORISNIK# is still the shipment's consignee";

    // a mark no shipment has, or only the beginning of one, copies nothing
    data()->exectask(QStringLiteral("REVERT"));
    browse()->exectask(QStringLiteral("NEW"));
    // 3-004 is the beginning of both 3-0042 and 3-00421 but the whole mark of neither, so no party
    // is copied and no charge lines wait for the save.
    type("FAKTURA_Z", "id_pojpos", QStringLiteral("3-004"));
    EXPECT_EQ(current("FAKTURA_Z", "id_uvoz"), "");
    EXPECT_FALSE(fs->pendinglines().has_value());
    EXPECT_EQ(current("FAKTURA_Z", "costcenter_id"), "16801233") << "the cost centre still";
}

TEST_F(ForeignInvoiceTest, AMarkAndPositionThatDifferColourOnlyTheBoxJustChecked)
{
    const QColor orange(255, 128, 0);
    openForeign();
    newInvoice();
    type("FAKTURA_Z", "pozicija", QStringLiteral("3-0042"));
    // 3-00421 is a shipment that exists, so the colour here comes from its difference from the
    // position 3-0042 and not from an unknown mark.
    type("FAKTURA_Z", "id_pojpos", QStringLiteral("3-00421"));
    EXPECT_EQ(bound("FAKTURA_Z", "id_pojpos")->textcolor(), orange);
    EXPECT_EQ(bound("FAKTURA_Z", "pozicija")->textcolor(), QColor(Qt::black));
    // Now the position is the box checked last, and it turns orange in its turn.
    type("FAKTURA_Z", "pozicija", QStringLiteral("1-1"));
    EXPECT_EQ(bound("FAKTURA_Z", "pozicija")->textcolor(), orange);
}

TEST_F(ForeignInvoiceTest, ThePrintFormFollowsTheTransportOfThePosition)
{
    const struct { const char* position; const char* list; } cases[] = {
        {"3-0042", "SDEVFAKTAVIO;SPECDEVFAKT"}, {"  4-1", "SDEVFAKTAVIO;SPECDEVFAKT"},
        {"7-0100", "SDEVFAKTBROD;SPECDEVFAKT"}, {"1-5", "SDEVFAKT;SPECDEVFAKT"}, {"", "SDEVFAKT;SPECDEVFAKT"},
    };
    // The invoices are stored before the form set opens, so that they are there for its list to
    // show.
    for (const auto& c : cases)
        addInvoice(tdb.db(), {{"ozn_dok", c.position}, {"pozicija", c.position}}, "SDEVFAKT");
    openForeign();
    fs->movefirst();
    for (int i = 0; i < int(std::size(cases)); ++i, fs->movenext()) {
        const QString position = current("FAKTURA_Z", "pozicija");
        // The order in which the invoices come up is not assumed: the one shown is matched to its
        // case by position. The case's text is trimmed for this, as "  4-1" is shown without its
        // leading blanks.
        for (const auto& c : cases)
            if (QString::fromLatin1(c.position).trimmed() == position)
                EXPECT_EQ(fs->printlist(fs->frmBrowse()->cobrasci), QString::fromLatin1(c.list)) << c.position;
    }
}

} // namespace
