/*
 * Runs the party rules of the delivery note and the transport order, and the copying of a picked
 * shipment, on fake boxes without a form or a database. A table lists the clerk's steps for each
 * case and the box values expected after the last one. A typed key is looked up in the directory
 * of its box and handed to the rule; a picked shipment is copied box by box, and the same rule
 * answers for the parties in it. Rules depend on what earlier steps left behind, so the order of
 * steps matters. The last two tests use a rule that does nothing and check which boxes are set.
 */
#include "invoices/DeliveryNoteRules.h"
#include "invoices/PickedShipmentCopy.h"
#include "invoices/TransportOrderRules.h"
#include "tests/invoices/FakeBoxes.h"

#include <gtest/gtest.h>

using invoices::DeliveryNoteRules;
using invoices::PickedShipmentCopy;
using invoices::TransportOrderRules;
using invoicestest::dec;
using invoicestest::FakeBoxes;
using invoicestest::record;
using platform::Record;
using platform::Value;

namespace {

// The columns stand in the order in which the expected tx_ texts list them, from SKR_NAZIV to
// ID_OTPR, so moving one changes those texts. The postcode is 10000 for every partner, which is
// why even Split appears with it. A missing contact or forwarder is an empty text in a column that
// is still present.
Record partner(const char* key, const char* name, const char* street, const char* place, const char* contact,
               const char* tel, const char* forwarder)
{
    return record({{"skr_naziv", Value(QString::fromLatin1(key))},
                   {"naziv", Value(QString::fromUtf8(name))},
                   {"dostadr", Value(QString::fromUtf8(street))},
                   {"dostpb", Value(QStringLiteral("10000"))},
                   {"dostmje", Value(QString::fromUtf8(place))},
                   {"osoba_1", Value(QString::fromUtf8(contact))},
                   {"tel_1", Value(QString::fromLatin1(tel))},
                   {"id_otpr", Value(QString::fromLatin1(forwarder))}});
}

// The differences drive the cases: only SAVA-UVOZ has a forwarder, and only BEZ-KONTAKTA lacks
// contact and telephone. DRAVA-SPED has to be listed too, because as a forwarder it is looked up
// in turn to fill tx_otpr.
const QHash<QString, Record> Partners = {
    {"SAVA-UVOZ", partner("SAVA-UVOZ", "Sava uvoz", "Ilica 1", "Zagreb", "Ana", "01 111", "DRAVA-SPED")},
    {"MARJAN-LOG", partner("MARJAN-LOG", "Marjan logistika", "Obala 2", "Split", "Marko", "021 222", "")},
    {"BEZ-KONTAKTA", partner("BEZ-KONTAKTA", "Bez kontakta", "Put 3", "Rijeka", "", "", "")},
    {"DRAVA-SPED", partner("DRAVA-SPED", "Drava sped", "Lučka 4", "Osijek", "Iva", "031 333", "")},
    {"ALPEN-HANDEL", partner("ALPEN-HANDEL", "Alpen Handel", "Gasse 5", "Graz", "Hans", "0043", "")},
};

// Each of these boxes gets the whole partner directory, so a case can type any partner into any of
// them. A party box missing here would find no partner.
const QStringList PartyBoxes = {"id_uvoz", "id_koris", "id_posilj", "id_primat", "id_istov", "id_utov", "id_otpr",
                                "id_inootpr", "id_prev", "id_plat"};

FakeBoxes boxes(invoicestest::Rule rule)
{
    FakeBoxes b(std::move(rule));
    for (const QString& box : PartyBoxes)
        b.directories[box] = Partners;
    // The currency box has a directory of its own. The rule takes nid_val from sifra and kid_val
    // from kozn, so EUR gives 978 and EUR.
    b.directories[QStringLiteral("cid_val")] = {
        {"EUR", record({{"sifra", Value(QStringLiteral("978"))}, {"kozn", Value(QStringLiteral("EUR"))}})}};
    return b;
}

// A step of the clerk: a value typed into a box, or (with `shipment`) a shipment picked.
struct Step {
    const char* box;
    const char* value;
    // The default lets a typed step be written with two values, as in {"id_primat", "MARJAN-LOG"}.
    // When a shipment is given, box and value are ignored and left empty.
    std::optional<Record> shipment = std::nullopt;
};

// An empty key stands for a shipment without that party. The record also carries pozicija,
// id_parit and obracun, which the delivery note must not take over; its first case expects those
// boxes to stay empty.
Record shipment(const char* importer, const char* consignee)
{
    return record({{"id_pojpos", Value(QStringLiteral("3-0042"))},
                   {"id_uvoz", Value(QString::fromLatin1(importer))},
                   {"id_koris", Value(QString::fromLatin1(consignee))},
                   {"id_posilj", Value(QStringLiteral("ALPEN-HANDEL"))},
                   {"brutto", Value(dec("1250.50"))},
                   {"opirobe", Value(QStringLiteral("Strojevi"))},
                   {"brkoleta", Value(dec("3"))},
                   {"opikoleta", Value(QStringLiteral("Palete"))},
                   {"pozicija", Value(QStringLiteral("3-0042/1"))},
                   {"id_parit", Value(QStringLiteral("EXW"))},
                   {"obracun", Value(QStringLiteral("CARINA/1,00/"))}});
}

// Only the boxes named in expect are compared; a change to another box goes unnoticed unless the
// case lists it.
struct Case {
    const char* name;
    QList<Step> steps;
    QList<std::pair<const char*, const char*>> expect;
};

// copy may be null only if no step of the case carries a shipment, since such a step dereferences
// it.
void run(const Case& c, invoicestest::Rule rule, const PickedShipmentCopy* copy,
         QList<std::pair<const char*, const char*>> start = {})
{
    // All cases of a table share one loop, so the name is needed in a failure message to tell them
    // apart.
    SCOPED_TRACE(c.name);
    // New boxes for each case, so that no value from an earlier one can decide a rule.
    FakeBoxes b = boxes(std::move(rule));
    for (const auto& [box, v] : start)
        b.values[QString::fromLatin1(box)] = Value(QString::fromUtf8(v));
    for (const Step& s : c.steps) {
        if (s.shipment)
            copy->apply(*s.shipment, b);
        else
            b.type(QString::fromLatin1(s.box), Value(QString::fromUtf8(s.value)));
    }
    for (const auto& [box, want] : c.expect) {
        const Value v = b.value(QString::fromLatin1(box));
        // Numbers are compared with two decimals, so 3 packages are expected as "3.00". A box that
        // no step filled is expected as an empty text.
        EXPECT_EQ(v.isNumber() ? v.number().toString(2) : v.text(), QString::fromUtf8(want)) << box;
    }
}

// A tx_ box holds the partner as NAME=value pairs separated by \r, with none after the last pair;
// an emptied party leaves a single "=". The address joins name, street and place with blanks.
TEST(DeliveryNoteRules, ImporterAndDeliveryPartner)
{
    const Record full = shipment("SAVA-UVOZ", "DRAVA-SPED");
    // The delivery partner id_primat outranks the importer id_uvoz, whichever is typed first. Both
    // fill id_koris only while it is empty. Clearing a party clears the address but not contact
    // and telephone: after SAVA-UVOZ, MARJAN-LOG and then an empty id_primat, the contact is still
    // Marko and does not return to Ana.
    const Case cases[] = {
        {"a pick copies parties, gross weight, goods and packages; the importer gives address and contact",
         {{"", "", full}},
         {{"id_uvoz", "SAVA-UVOZ"}, {"id_koris", "DRAVA-SPED"}, {"id_posilj", "ALPEN-HANDEL"}, {"brutto", "1250.50"},
          {"opirobe", "Strojevi"}, {"brkoleta", "3.00"}, {"opikoleta", "Palete"}, {"adresaisporuke", "Sava uvoz Ilica 1 Zagreb"},
          {"ref_primat", "Ana"}, {"tel_primat", "01 111"}, {"pozicija", ""}, {"id_parit", ""}, {"obracun", ""},
          {"tx_koris", "SKR_NAZIV=DRAVA-SPED\rNAZIV=Drava sped\rDOSTADR=Lučka 4\rDOSTPB=10000\rDOSTMJE=Osijek\rOSOBA_1=Iva\r"
                       "TEL_1=031 333\rID_OTPR="}}},
        {"a shipment without consignee: the importer fills it", {{"", "", shipment("SAVA-UVOZ", "")}},
         {{"id_koris", "SAVA-UVOZ"},
          {"tx_koris", "SKR_NAZIV=SAVA-UVOZ\rNAZIV=Sava uvoz\rDOSTADR=Ilica 1\rDOSTPB=10000\rDOSTMJE=Zagreb\rOSOBA_1=Ana\r"
                       "TEL_1=01 111\rID_OTPR=DRAVA-SPED"}}},
        {"a shipment without importer empties it and the address; contact and telephone stay",
         {{"", "", full}, {"", "", shipment("", "DRAVA-SPED")}},
         {{"id_uvoz", ""}, {"tx_uvoz", "="}, {"adresaisporuke", ""}, {"ref_primat", "Ana"}, {"tel_primat", "01 111"}}},
        {"the delivery partner after the importer replaces address, contact and telephone",
         {{"", "", full}, {"id_primat", "MARJAN-LOG"}},
         {{"adresaisporuke", "Marjan logistika Obala 2 Split"}, {"ref_primat", "Marko"}, {"tel_primat", "021 222"},
          {"id_koris", "DRAVA-SPED"}}},
        {"the importer changed while a delivery partner is set leaves all three",
         {{"id_primat", "MARJAN-LOG"}, {"id_uvoz", "SAVA-UVOZ"}},
         {{"adresaisporuke", "Marjan logistika Obala 2 Split"}, {"ref_primat", "Marko"}, {"tel_primat", "021 222"}}},
        {"the delivery partner fills an empty consignee first", {{"id_primat", "MARJAN-LOG"}, {"id_uvoz", "SAVA-UVOZ"}},
         {{"id_koris", "MARJAN-LOG"}, {"tx_primat", "SKR_NAZIV=MARJAN-LOG\rNAZIV=Marjan logistika\rDOSTADR=Obala 2\r"
                                                    "DOSTPB=10000\rDOSTMJE=Split\rOSOBA_1=Marko\rTEL_1=021 222\rID_OTPR="}}},
        {"the delivery partner emptied empties the address, not contact and telephone; no fall-back",
         {{"id_uvoz", "SAVA-UVOZ"}, {"id_primat", "MARJAN-LOG"}, {"id_primat", ""}},
         {{"adresaisporuke", ""}, {"ref_primat", "Marko"}, {"tel_primat", "021 222"}, {"tx_primat", "="}}},
        {"a delivery partner without contact empties contact and telephone",
         {{"id_uvoz", "SAVA-UVOZ"}, {"id_primat", "BEZ-KONTAKTA"}}, {{"ref_primat", ""}, {"tel_primat", ""}}},
        {"a consignee set by hand stays", {{"id_koris", "ALPEN-HANDEL"}, {"id_uvoz", "SAVA-UVOZ"}, {"id_primat", "MARJAN-LOG"}},
         {{"id_koris", "ALPEN-HANDEL"}}},
    };
    auto rule = [](const QString& box, const Record& pick, invoices::RuleBoxes& b) {
        return DeliveryNoteRules::accepted(box, pick, b);
    };
    // The same rule serves typed keys and the parties of a picked shipment, so picking SAVA-UVOZ
    // yields its address just as typing it would.
    for (const Case& c : cases)
        run(c, rule, &PickedShipmentCopy::deliveryNote());
}

TEST(TransportOrderRules, PartiesAddressesAndCurrency)
{
    // Here the party typed last decides the unloading address, and a new consignee also clears
    // id_istov. The import clearance follows the consignee's forwarder: SAVA-UVOZ gives
    // DRAVA-SPED, MARJAN-LOG has none and empties it, yet clearing the consignee leaves it as it
    // was.
    const Case cases[] = {
        {"a consignee unloads at its address and clears through its forwarder", {{"id_primat", "SAVA-UVOZ"}},
         {{"adresaistovara", "Sava uvoz; Ilica 1; 10000; Zagreb"}, {"id_istov", ""}, {"id_otpr", "DRAVA-SPED"},
          {"tx_otpr", "SKR_NAZIV=DRAVA-SPED\rNAZIV=Drava sped\rDOSTADR=Lučka 4\rDOSTPB=10000\rDOSTMJE=Osijek\rOSOBA_1=Iva\r"
                      "TEL_1=031 333\rID_OTPR="}}},
        {"a consignee replaces an unloading party picked before", {{"id_istov", "MARJAN-LOG"}, {"id_primat", "SAVA-UVOZ"}},
         {{"id_istov", ""}, {"tx_istov", "="}, {"adresaistovara", "Sava uvoz; Ilica 1; 10000; Zagreb"}}},
        {"an unloading party afterwards replaces the address", {{"id_primat", "SAVA-UVOZ"}, {"id_istov", "MARJAN-LOG"}},
         {{"adresaistovara", "Marjan logistika; Obala 2; 10000; Split"}, {"id_otpr", "DRAVA-SPED"}}},
        {"a consignee without forwarder empties the import clearance", {{"id_primat", "SAVA-UVOZ"}, {"id_primat", "MARJAN-LOG"}},
         {{"id_otpr", ""}, {"tx_otpr", "="}}},
        {"the consignee emptied empties unloading party and address, not the import clearance",
         {{"id_primat", "SAVA-UVOZ"}, {"id_istov", "MARJAN-LOG"}, {"id_primat", ""}},
         {{"id_istov", ""}, {"adresaistovara", ""}, {"id_otpr", "DRAVA-SPED"}, {"tx_primat", "="}}},
        {"the loading party: address and contact", {{"id_utov", "ALPEN-HANDEL"}},
         {{"adresautovara", "Alpen Handel; Gasse 5; 10000; Graz"}, {"ref_utov", "Hans"}}},
        {"a loading party without contact empties it", {{"id_utov", "ALPEN-HANDEL"}, {"id_utov", "BEZ-KONTAKTA"}},
         {{"ref_utov", ""}}},
        {"the other parties keep their NAD texts", {{"id_prev", "MARJAN-LOG"}, {"id_plat", "SAVA-UVOZ"}, {"id_inootpr", ""}},
         {{"tx_prev", "SKR_NAZIV=MARJAN-LOG\rNAZIV=Marjan logistika\rDOSTADR=Obala 2\rDOSTPB=10000\rDOSTMJE=Split\r"
                      "OSOBA_1=Marko\rTEL_1=021 222\rID_OTPR="},
          {"tx_inootpr", "="}}},
        {"a currency gives its codes; emptied it leaves them", {{"cid_val", "EUR"}, {"cid_val", ""}},
         {{"nid_val", "978"}, {"kid_val", "EUR"}}},
    };
    auto rule = [](const QString& box, const Record& pick, invoices::RuleBoxes& b) {
        return TransportOrderRules::accepted(box, pick, b);
    };
    // No step in this table picks a shipment, so no copy is needed.
    for (const Case& c : cases)
        run(c, rule, nullptr);
}

TEST(TransportOrderRules, TheClerkOfANewOrder)
{
    FakeBoxes b = boxes([](const QString&, const Record&, invoices::RuleBoxes&) { return false; });
    // The values go by position: name, telephone, fax, mobile, e-mail. Blanks around them have to
    // be trimmed, as the first two show.
    TransportOrderRules::newOrder({QStringLiteral("Ivana Horvat "), QStringLiteral(" 01 555"), QString(),
                                   QStringLiteral("091 555"), QStringLiteral("ivana@example.hr")},
                                  b);
    EXPECT_EQ(b.text(QStringLiteral("rep_name")), QStringLiteral("Ivana Horvat"));
    EXPECT_EQ(b.text(QStringLiteral("rep_tel")), QStringLiteral("01 555"));
    EXPECT_EQ(b.text(QStringLiteral("rep_fax")), QString()) << "a user without a fax";
    EXPECT_EQ(b.text(QStringLiteral("rep_gsm")), QStringLiteral("091 555"));
    EXPECT_EQ(b.text(QStringLiteral("rep_email")), QStringLiteral("ivana@example.hr"));
    // The empty fax counts as well: it is set through its box like the other four.
    EXPECT_EQ(b.boxesSet.size(), 5) << "each through its box, an edit of the new order";
}

TEST(PickedShipmentCopy, InvoiceAndSheetColumns)
{
    // set lists the boxes filled through the box, in order; written lists fields that must have a
    // value without appearing in set.
    struct Case {
        const char* name;
        const PickedShipmentCopy& copy;
        QStringList set;
        QStringList written;
    } cases[] = {
        {"invoice: consignee and sender before the importer, the control number after office and date",
         PickedShipmentCopy::invoice(),
         {"id_koris", "id_posilj", "id_uvoz", "brutto", "id_parit", "opirobe", "brkoleta", "opikoleta", "lade_m", "ci_prijave_id",
          "ci_pr_datum", "ci_pr_kontbr"},
         {"fakvripos"}},
        {"calculation sheet", PickedShipmentCopy::calculationSheet(),
         {"id_posilj", "brutto", "ozn_scheme", "opirobe", "brkoleta", "opikoleta"}, {}},
    };
    // The columns added below have upper-case names while shipment() uses lower case, and LADE_M
    // still has to arrive in lade_m, so case must not matter when a column is looked up.
    Record picked = shipment("SAVA-UVOZ", "DRAVA-SPED");
    picked.add(QStringLiteral("LADE_M"), Value(dec("2.4")));
    // Source and target differ in name here: on the calculation sheet this value goes into
    // ozn_scheme.
    picked.add(QStringLiteral("ID_SCHOBR"), Value(QStringLiteral("DEMO-UVOZ")));
    // Added ahead of office and date, yet expected after them: the order comes from the copy's own
    // list and not from the record.
    picked.add(QStringLiteral("CI_PR_KONTBR"), Value(QStringLiteral("HR123/456/   123/2013")));
    picked.add(QStringLiteral("CI_PRIJAVE_ID"), Value(QStringLiteral("HR123")));
    picked.add(QStringLiteral("CI_PR_DATUM"), Value(QDate(2013, 2, 5)));
    picked.add(QStringLiteral("FAKVRIPOS"), Value(QStringLiteral("100,00/EUR/\r")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With a rule that does nothing, boxesSet holds just what the copy set itself.
        FakeBoxes b([](const QString&, const Record&, invoices::RuleBoxes&) { return false; });
        c.copy.apply(picked, b);
        // The comparison is exact and ordered, so a missing, extra or swapped box fails. On the
        // invoice the importer comes after the consignee, so a rule that answers the importer
        // finds the picked consignee already in place.
        EXPECT_EQ(b.boxesSet, c.set) << "columns the record lacks are skipped";
        for (const QString& f : c.written)
            EXPECT_FALSE(b.value(f).isBlank()) << f.toStdString();
    }
}

} // namespace
