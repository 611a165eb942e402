/*
 * Runs the line rules without a form. Values are typed into FakeBoxes, which calls
 * LineRules::accepted with the box and the picked record, and the rules then fill other boxes.
 * fill supplies the directories and zero amounts, while FakeContext supplies the language and
 * contract prices and logs each price query. Most tests describe their cases as data and hand them
 * to run, which compares the boxes, the messages to the clerk and the logged queries. Steps build
 * on each other, so their order within a case matters.
 */
#include "invoices/LineRules.h"
#include "tests/invoices/FakeBoxes.h"

#include <gtest/gtest.h>

using invoices::LineContext;
using invoices::LineRules;
using invoicestest::dec;
using invoicestest::FakeBoxes;
using invoicestest::record;
using platform::Decimal;
using platform::Record;
using platform::Value;

namespace {

// Stands in for the invoice around the line. The rules hold a pointer to it, so it must outlive
// them; a test sets its public fields before the steps run.
class FakeContext : public LineContext {
public:
    QString lang;
    // service -> contract price (in the invoice currency)
    QHash<QString, ContractPrice> prices;
    // Price queries in the order they came, as service, quantity and unit. A service without a
    // unit leaves a blank at the end, so IZVOZ is expected as "IZVOZ 0 " and not without it.
    QStringList asked;

    QString language() const override { return lang; }
    ContractPrice contractPrice(const QString& service, const Decimal& quantity, const QString& unit) override
    {
        asked << QStringLiteral("%1 %2 %3").arg(service, quantity.toString(), unit);
        // A service with no entry yields a default ContractPrice, which the rules take as no
        // contract price: CARINA then keeps its own 100,00.
        return prices.value(service);
    }
};

// foreign holds rows of a language code and a text, each ended by \r. The language of the invoice
// picks the row, so 826 gives Carriage.
Record service(const char* code, const char* text, const char* tariff, const char* unit, const char* amount,
               const char* exemption, const char* foreign = "")
{
    return record({{"sifra", Value(QString::fromLatin1(code))},
                   {"tekst", Value(QString::fromLatin1(text))},
                   {"por_tar", Value(QString::fromLatin1(tariff))},
                   {"cid_val", Value(QStringLiteral("HRK"))},
                   {"sif_mje_t", Value(QString::fromLatin1(unit))},
                   {"osn_izn", Value(dec(amount))},
                   {"id_porosl", Value(QString::fromLatin1(exemption))},
                   {"ino_txt", Value(QString::fromUtf8(foreign))},
                   {"sch_knj", Value(QStringLiteral("FAKSTA"))}});
}

void fill(FakeBoxes& b)
{
    // The services differ in what the rules react to: CARINA has a unit and a default amount of
    // 100, PRIJEVOZ has foreign texts and no amount, and IZVOZ has no unit but brings its own
    // exemption.
    b.directories[QStringLiteral("sifra")] = {
        {"CARINA", service("CARINA", "Carinjenje", "PDV25", "KOM", "100", "")},
        {"PRIJEVOZ", service("PRIJEVOZ", "Prijevoz", "PDV25", "KG", "0", "", "276       /Transport/\r826       /Carriage/\r")},
        {"IZVOZ", service("IZVOZ", "Izvozna deklaracija", "PDV25", "", "40", "IZV")},
    };
    // The invoice item picks its service in sifra and the calculation sheet in ozn_stavke, so both
    // names lead to the same records.
    b.directories[QStringLiteral("ozn_stavke")] = b.directories[QStringLiteral("sifra")];
    // The tariff gives the rate and also the tax type PDV, by which the exemption's rows below are
    // searched. IZV has such a row and exempts in full; TRO has one for TROS only and exempts
    // nothing here.
    b.directories[QStringLiteral("por_tar")] = {
        {"PDV25", record({{"sifra", Value(QStringLiteral("PDV25"))}, {"sifra_por", Value(QStringLiteral("PDV"))},
                          {"stopa", Value(dec("25.00"))}})},
    };
    b.directories[QStringLiteral("id_porosl")] = {
        {"IZV", record({{"sifra", Value(QStringLiteral("IZV"))}, {"tekst", Value(QStringLiteral("Izvoz"))},
                        {"osl_dav", Value(QStringLiteral("PDV       /100,00/            0,00/\r"))}})},
        {"TRO", record({{"sifra", Value(QStringLiteral("TRO"))}, {"tekst", Value(QStringLiteral("Trošarine"))},
                        {"osl_dav", Value(QStringLiteral("TROS      /100,00/            0,00/\r"))}})},
    };
    b.directories[QStringLiteral("id_stranke")] = {
        {"SAVA-UVOZ", record({{"skr_naziv", Value(QStringLiteral("SAVA-UVOZ"))}, {"naziv", Value(QStringLiteral("Sava uvoz d.o.o."))}})},
    };
    // Numeric zeros make an untouched amount show as 0.00; an empty box would show as an empty
    // text and fail such an expectation.
    for (const char* f : {"cijena", "kolicina", "iznbp", "iznbp_s", "iznbp_p", "iznpor", "iznos", "por_stopa", "osl_stopa"})
        b.values[QString::fromLatin1(f)] = Value(Decimal());
}

struct Step {
    const char* box;
    Value value;
};

// A case that leaves told or asked out still checks them: it expects no message and no price
// query.
struct Case {
    const char* name;
    const char* kind;
    QList<Step> steps;
    // box -> value shown (text trimmed, numbers with two decimals)
    QList<std::pair<const char*, const char*>> expect;
    QStringList told = {};
    QStringList asked = {};
    const char* language = "";
    // the contract's price of every service, in the invoice currency
    const char* price = nullptr;
};

// Gives numbers and texts one comparable form, so a rate of 25 is expected as 25.00, while a text
// loses the blanks around it.
QString shown(const Value& v)
{
    return v.isNumber() ? v.number().toString(2) : v.text().trimmed();
}

void run(const Case& c, FakeContext& ctx)
{
    SCOPED_TRACE(c.name);
    const LineRules::Variant* variant = LineRules::variant(QString::fromLatin1(c.kind));
    // The pointer is dereferenced next, so an unknown kind must stop here. The assertion leaves
    // only run, and the caller's loop goes on with the next case.
    ASSERT_TRUE(variant);
    const LineRules rules(*variant, &ctx);
    ctx.lang = QString::fromLatin1(c.language);
    ctx.asked.clear();
    // Prices are replaced only when the case gives one, which lets a test put its own into the
    // context beforehand. Otherwise earlier prices stay in a shared context, so cases without a
    // price must stand before those with one.
    if (c.price) {
        ctx.prices.clear();
        for (const char* code : {"CARINA", "PRIJEVOZ", "IZVOZ"})
            ctx.prices[QString::fromLatin1(code)].price = dec(c.price);
    }
    // The callback refers to rules, which is therefore declared before b and outlives it.
    FakeBoxes b([&](const QString& box, const Record& pick, invoices::RuleBoxes& boxes) {
        return rules.accepted(box, pick, boxes);
    });
    fill(b);
    // The service is typed first where a case has one, because it brings the rate, the exemption
    // and any default amount on which the later steps work.
    for (const Step& s : c.steps)
        b.type(QString::fromLatin1(s.box), s.value);
    for (const auto& [box, want] : c.expect)
        EXPECT_EQ(shown(b.value(QString::fromLatin1(box))), QString::fromUtf8(want)) << box;
    EXPECT_EQ(b.told, c.told);
    EXPECT_EQ(ctx.asked, c.asked);
}

const Value V(const char* number) { return Value(dec(number)); }
const Value T(const char* text) { return Value(QString::fromUtf8(text)); }

// Follows the base from its possible sources. A set price wins: 2 x 3 gives 6,00 although the
// contract offers 80, and the quantity then sends no second query. Without a price, a new quantity
// asks the contract again, and 80,005 becomes a base of 80,01 with 20,00 tax. A contract price of
// 0 leaves the service's 100,00 in place.
TEST(LineRules, InvoiceItem)
{
    const Case cases[] = {
        {"a service: text, tariff, unit, exemption, default amount, scheme; no contract price keeps the default",
         "SPEDFAKT", {{"sifra", T("CARINA")}},
         {{"tekst", "Carinjenje"}, {"por_tar", "PDV25"}, {"sifra_por", "PDV"}, {"por_stopa", "25.00"}, {"sif_mje_t", "KOM"},
          {"cid_val", "HRK"}, {"sch_knj", "FAKSTA"}, {"iznbp", "100.00"}, {"iznpor", "25.00"}, {"iznos", "125.00"},
          {"osl_stopa", "0.00"}},
         {}, {"CARINA 0 KOM"}},
        {"12,50 x 4 at 25 %", "SPEDFAKT", {{"sifra", T("CARINA")}, {"cijena", V("12.50")}, {"kolicina", V("4")}},
         {{"iznbp", "50.00"}, {"iznpor", "12.50"}, {"iznos", "62.50"}}, {}, {"CARINA 0 KOM"}},
        {"10,01 at 25 %: the tax rounded where it is formed", "SPEDFAKT", {{"sifra", T("CARINA")}, {"iznbp", V("10.01")}},
         {{"iznpor", "2.50"}, {"iznos", "12.51"}}, {}, {"CARINA 0 KOM"}},
        {"a new rate forms the tax again", "SPEDFAKT", {{"sifra", T("CARINA")}, {"por_stopa", V("13")}},
         {{"iznpor", "13.00"}, {"iznos", "113.00"}}, {}, {"CARINA 0 KOM"}},
        {"an exemption of 100 % for the tax type", "SPEDFAKT", {{"sifra", T("IZVOZ")}},
         {{"id_porosl", "IZV"}, {"osl_stopa", "100.00"}, {"iznbp", "40.00"}, {"iznpor", "0.00"}, {"iznos", "40.00"}},
         {}, {"IZVOZ 0 "}},
        {"an exemption without a row for the type", "SPEDFAKT", {{"sifra", T("CARINA")}, {"id_porosl", T("TRO")}},
         {{"osl_stopa", "0.00"}, {"iznpor", "25.00"}, {"iznos", "125.00"}}, {}, {"CARINA 0 KOM"}},
        {"an exemption emptied taxes in full", "SPEDFAKT", {{"sifra", T("IZVOZ")}, {"id_porosl", T("")}},
         {{"osl_stopa", "0.00"}, {"iznpor", "10.00"}, {"iznos", "50.00"}}, {}, {"IZVOZ 0 "}},
        {"a contract price replaces the default", "SPEDFAKT", {{"sifra", T("CARINA")}, {"kolicina", V("3")}},
         {{"iznbp", "80.01"}, {"iznpor", "20.00"}, {"iznos", "100.01"}}, {}, {"CARINA 0 KOM", "CARINA 3 KOM"}, "", "80.005"},
        {"a contract price of 0 keeps the default", "SPEDFAKT", {{"sifra", T("CARINA")}, {"kolicina", V("3")}},
         {{"iznbp", "100.00"}}, {}, {"CARINA 0 KOM", "CARINA 3 KOM"}, "", "0"},
        {"a quantity with a price set multiplies", "SPEDFAKT", {{"sifra", T("CARINA")}, {"cijena", V("2")}, {"kolicina", V("3")}},
         {{"iznbp", "6.00"}, {"iznos", "7.50"}}, {}, {"CARINA 0 KOM"}, "", "80"},
    };
    FakeContext ctx;
    for (const Case& c : cases)
        run(c, ctx);
}

// The contract's 90 is in a currency that could not be converted, so it must not reach the base:
// 90,00 there would mean that the flag was passed over. The message names the currency, the bank
// and the date instead.
TEST(LineRules, ContractPriceNotConverted)
{
    FakeContext ctx;
    LineContext::ContractPrice euros;
    euros.price = dec("90");
    euros.unconverted = true;
    euros.currency = QStringLiteral("EUR");
    euros.bank = QStringLiteral("HNB");
    euros.date = QDate(2013, 3, 4);
    ctx.prices[QStringLiteral("CARINA")] = euros;
    run({"no rate for the contract's currency: the base stays, the clerk is told", "SPEDFAKT", {{"sifra", T("CARINA")}},
         {{"iznbp", "100.00"}, {"iznos", "125.00"}},
         {"Nema tečaja za EUR na tečajnoj listi banke HNB na dan 04.03.2013; cijena po ugovoru nije preračunata"},
         {"CARINA 0 KOM"}},
        ctx);
}

TEST(LineRules, UnitEnablesPriceAndQuantity)
{
    // The kind is found despite the blanks at its end. No context is given, so picking a service
    // must also work without a source of contract prices or a language.
    const LineRules rules(*LineRules::variant(QStringLiteral("SPEDFAKT  ")));
    FakeBoxes b([&](const QString& box, const Record& pick, invoices::RuleBoxes& boxes) {
        return rules.accepted(box, pick, boxes);
    });
    fill(b);
    b.type(QStringLiteral("sifra"), T("IZVOZ"));
    // The fallback is the opposite of what is expected, so a box whose state the rules never set
    // fails the check.
    EXPECT_FALSE(b.enabled.value(QStringLiteral("cijena"), true));
    EXPECT_FALSE(b.enabled.value(QStringLiteral("kolicina"), true));
    // CARINA has the unit KOM, so this pick must undo in the same boxes what IZVOZ, without a
    // unit, switched off.
    b.type(QStringLiteral("sifra"), T("CARINA"));
    EXPECT_TRUE(b.enabled.value(QStringLiteral("cijena"), false));
    EXPECT_TRUE(b.enabled.value(QStringLiteral("kolicina"), false));
}

// The text follows the language, and a code without a row, such as 380, falls back to the domestic
// text. The exemption cases start from IZVOZ, exempt in full; once the exemption is emptied or has
// no PDV row, osl_stopa must drop from 100 to 0 and the 40,00 bear 10,00 of tax.
TEST(LineRules, ForeignTextsAndKeptShares)
{
    const Case cases[] = {
        {"a foreign invoice in 826: the English text, the domestic one beside it", "SDEVFAKT", {{"sifra", T("PRIJEVOZ")}},
         {{"tekst", "Carriage"}, {"tekst_dom", "Prijevoz"}}, {}, {"PRIJEVOZ 0 KG"}, "826"},
        {"no language: the domestic text in both", "SDEVFAKT", {{"sifra", T("PRIJEVOZ")}},
         {{"tekst", "Prijevoz"}, {"tekst_dom", "Prijevoz"}}, {}, {"PRIJEVOZ 0 KG"}},
        {"a language the service has no text for", "SDEVFAKT", {{"sifra", T("PRIJEVOZ")}},
         {{"tekst", "Prijevoz"}}, {}, {"PRIJEVOZ 0 KG"}, "380"},
        {"the air invoice keeps no domestic text", "AWBDEVFAKT", {{"sifra", T("PRIJEVOZ")}},
         {{"tekst", "Transport"}, {"tekst_dom", ""}}, {}, {"PRIJEVOZ 0 KG"}, "276"},
        {"the credit note: an emptied exemption taxes in full", "SPEDODO", {{"sifra", T("IZVOZ")}, {"id_porosl", T("")}},
         {{"osl_stopa", "0.00"}, {"iznpor", "10.00"}}, {}, {"IZVOZ 0 "}},
        {"the sea invoice: an exemption without a row for the type gives 0", "WWBDEVFAKT",
         {{"sifra", T("IZVOZ")}, {"id_porosl", T("TRO")}}, {{"osl_stopa", "0.00"}, {"iznpor", "10.00"}}, {}, {"IZVOZ 0 "}},
        {"the sea invoice: a cleared exemption taxes in full", "WWBDEVFAKT",
         {{"sifra", T("IZVOZ")}, {"id_porosl", T("")}}, {{"osl_stopa", "0.00"}, {"iznpor", "10.00"}}, {}, {"IZVOZ 0 "}},
    };
    FakeContext ctx;
    for (const Case& c : cases)
        run(c, ctx);
}

// Here the base is iznbp_s, and tax and total follow from it alone; iznbp_p may hold 99 without
// moving them. The service's default amount is not taken over, so CARINA leaves iznbp_s at 0,00
// until a figure is typed.
TEST(LineRules, CalculationSheetLine)
{
    const Case cases[] = {
        {"a service: text, tariff, currency, exemption; no amount, unit, scheme or contract", "OBRACUN",
         {{"ozn_stavke", T("CARINA")}},
         {{"txt_stavke", "Carinjenje"}, {"por_tar", "PDV25"}, {"por_stopa", "25.00"}, {"sifra_por", "PDV"}, {"cid_val", "HRK"},
          {"iznbp_s", "0.00"}, {"sif_mje_t", ""}, {"sch_knj", ""}, {"iznbp", "0.00"}}},
        {"10,01 at 25 %", "OBRACUN", {{"ozn_stavke", T("CARINA")}, {"iznbp_s", V("10.01")}},
         {{"iznpor", "2.50"}, {"iznos", "12.51"}}},
        {"100 %", "OBRACUN", {{"ozn_stavke", T("IZVOZ")}, {"iznbp_s", V("40")}},
         {{"osl_stopa", "100.00"}, {"iznpor", "0.00"}, {"iznos", "40.00"}}},
        {"no row for the type", "OBRACUN", {{"ozn_stavke", T("IZVOZ")}, {"iznbp_s", V("40")}, {"id_porosl", T("TRO")}},
         {{"osl_stopa", "0.00"}, {"iznpor", "10.00"}, {"iznos", "50.00"}}},
        {"an emptied code gives 0", "OBRACUN", {{"ozn_stavke", T("IZVOZ")}, {"iznbp_s", V("40")}, {"id_porosl", T("")}},
         {{"osl_stopa", "0.00"}, {"iznpor", "10.00"}, {"iznos", "50.00"}, {"tx_porosl", "="}}},
        {"the offered amount changes nothing", "OBRACUN", {{"ozn_stavke", T("CARINA")}, {"iznbp_s", V("10")}, {"iznbp_p", V("99")}},
         {{"iznbp_p", "99.00"}, {"iznbp_s", "10.00"}, {"iznpor", "2.50"}, {"iznos", "12.50"}}},
        {"the paying party's NAD text", "OBRACUN", {{"id_stranke", T("SAVA-UVOZ")}},
         {{"tx_stranke", "SKR_NAZIV=SAVA-UVOZ\rNAZIV=Sava uvoz d.o.o."}}},
    };
    // The sheet gets a context as well, so a price query, which these cases do not expect, would
    // appear in asked and fail them.
    FakeContext ctx;
    for (const Case& c : cases)
        run(c, ctx);
}

} // namespace
