/*
 * Runs the scheme application against in-memory contracts and exchange rates and checks the charge
 * lines, the warnings and the inputs handed to the pricing. An input carries the form set's
 * variant, the parties, the measures, the goods and the scheme items; for an item priced by
 * contract, the party key and the sender's country lead to a contract, whose price becomes the
 * line's amount, converted into kuna where the variant says so. The pricing fake remembers the
 * last contract found, so a price request depends on the search before it. Both fakes also record
 * their calls, and tests that apply twice clear those records in between.
 */
#include "shipments/ChargeSchemeApplication.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace shipments;
using platform::Decimal;
using App = ChargeSchemeApplication;

namespace {

using Contract = ContractPricing::Contract;

// The parse result is dereferenced unchecked, so the text must be a valid number with a decimal
// point, as in "120.5".
Decimal dec(const char* s)
{
    return *Decimal::parse(QString::fromLatin1(s));
}

// Contracts as the calculator searches them: the party's for the country, a general
// one for the country, the party's and a general one without countries.
class FakePricing : public ContractPricing {
public:
    struct Row {
        QString party;       // "" general
        QString countries;   // "" no country list
        QString service;
        Contract contract;
        Decimal price;
    };
    // Within one search step the first matching row wins, so the order of rows matters when two
    // share party, country and service.
    QList<Row> rows;
    // Grows with each search, also for an empty key, so it shows both how often and for whom
    // contracts were sought.
    QStringList asked;          // party keys asked for
    QList<Inputs> priced;       // inputs of every price
    // Points into `rows`, so adding rows may leave it dangling. The next findContract resets it
    // before anything reads it; price must therefore not be called between changing the rows and a
    // new search.
    const Row* found = nullptr;

    std::optional<Contract> findContract(const QString& partyKey, const QString& country,
                                         const QString& service) override
    {
        asked << partyKey;
        found = nullptr;
        // `own` asks for rows of exactly this party, otherwise only general rows count. An empty
        // party key matches no own row, so it can reach only general contracts.
        auto pick = [&](bool own, bool byCountry) -> const Row* {
            for (const Row& r : rows) {
                if (r.service != service.trimmed())
                    continue;
                if (own ? (r.party.isEmpty() || r.party != partyKey) : !r.party.isEmpty())
                    continue;
                // The country must equal one entry of the comma-separated list, so "AT" is found
                // in "DE,AT". An empty country never matches a list, which leaves only rows
                // without one.
                if (byCountry ? (country.isEmpty() || !r.countries.split(u',').contains(country))
                              : !r.countries.isEmpty())
                    continue;
                return &r;
            }
            return nullptr;
        };
        // Country comes before party: a general contract for the country beats the party's own
        // contract without countries. With sender country AT, ALPEN-HANDEL gets G-AT, not its own
        // S.
        const std::pair<bool, bool> order[] = {{true, true}, {false, true}, {true, false}, {false, false}};
        for (auto [own, byCountry] : order)
            if ((found = pick(own, byCountry)))
                return found->contract;
        return std::nullopt;
    }
    Price price(const Inputs& in) override
    {
        // Recorded before the check for a contract, so a price request without a preceding hit
        // would show up too. The inputs do not influence the price returned.
        priced << in;
        if (!found)
            return {};
        return {found->price, found->contract.nid_val, found->contract.cid_val};
    }
};

// One rate list in kuna, dated; rates per unit.
class FakeRates : public CurrencyConversion {
public:
    // An invalid date stands for having no rate list at all; otherwise the list applies from this
    // day on, which covers the 15 March 2024 of the sample input.
    QDate listDate = QDate(2024, 1, 1);
    // Kuna for one unit of the currency. HRK is not listed because the conversion counts it as 1.
    QHash<QString, Decimal> rates = {{"EUR", dec("7.5")}, {"USD", dec("6")}};
    int calls = 0;

    Result convert(const QDate& date, const Decimal& amount, const Currency& from, const Currency& to) override
    {
        // Counted before any outcome is decided, so zero calls means the converter was not
        // consulted, not merely that it failed.
        ++calls;
        // Checked before the equal-currency shortcut, so without a list even EUR to EUR is
        // refused.
        if (!listDate.isValid() || date < listDate)
            return {Outcome::NoRateList, Decimal()};
        const QString f = from.cid_val.trimmed(), t = to.cid_val.trimmed();
        if (f == t)
            return {Outcome::Converted, amount};
        auto rate = [&](const QString& c) -> std::optional<Decimal> {
            if (c == u"HRK")
                return Decimal(1);
            if (!rates.contains(c))
                return std::nullopt;
            return rates.value(c);
        };
        auto rf = rate(f), rt = rate(t);
        if (!rf || !rt)
            return {Outcome::NoRate, Decimal()};
        // Goes through kuna: 500 USD into EUR is 500 * 6 / 7.5 = 400.
        return {Outcome::Converted, amount * *rf / *rt};
    }
};

SchemeItem item(const char* code, const char* amount, const char* marker, int kind)
{
    return {QString::fromLatin1(code), dec(amount), QString::fromLatin1(marker), kind};
}

const Contract euro{"UGO-EUR", "978", "EUR"};

// A complete input without items or goods; each test adds the items it needs and changes only what
// it is about.
App::Input roadInput()
{
    App::Input in;
    // This name is not among the eight of the variants test, yet it has to find a variant, and one
    // that converts prices into kuna. The result is dereferenced unchecked.
    in.variant = *App::variant(u"pojpos_ul");
    in.date = QDate(2024, 3, 15);
    // Fields are separated by carriage returns. The postcode 6020 and the country AT that reach
    // the pricing are taken from here.
    in.senderNad = QStringLiteral("NAZIV=Alpen Handel\rSJEDPB=6020\rSIF_DRZAVE=AT");
    in.parties = {{"#UVOZNIK#", "SAVA-UVOZ"}, {"#KORISNIK#", "PRIMA"}, {"#PRIMATELJ#", "PRIMA"},
                  {"#OTPREMNIK#", "OTPR"},    {"#INOOTPREMNIK#", "INO"}, {"#POSILJALAC#", "ALPEN-HANDEL"}};
    in.measures.brutto = dec("120.5");
    in.measures.brkoleta = 3;
    in.measures.lade_m = dec("1.2");
    in.measures.volumen = dec("2.5");
    in.measures.obr_kg = dec("150");
    // Deliberately unlike the measured 120.5 and 3 packages, so a test can tell which pair was
    // handed to the pricing.
    in.measures.prijavljeno_brutto = dec("300");
    in.measures.prijavljeno_koleta = 9;
    return in;
}

} // namespace

TEST(ChargeSchemeApplication, VariantsByFormSet)
{
    struct Case {
        const char* formSet;
        bool goods, kuna, declared;
    };
    for (const Case& c : {Case{"zbpos_z", true, true, false}, Case{"izbpos_z", true, true, false},
                          Case{"pojpos_z", true, true, false}, Case{"ipojpos_z", true, true, false},
                          Case{"awbpos_z", true, false, true}, Case{"iawbpos_z", true, false, true},
                          Case{"posiljke", false, false, false}, Case{"awbposiljke", false, false, true}}) {
        SCOPED_TRACE(c.formSet);
        const auto* v = App::variant(QString::fromLatin1(c.formSet));
        // Fatal, because the following lines dereference the pointer.
        ASSERT_TRUE(v);
        EXPECT_EQ(v->goodsValue, c.goods);
        EXPECT_EQ(v->priceIntoKuna, c.kuna);
        EXPECT_EQ(v->declaredMeasures, c.declared);
    }
    // Together with the loop this pins the set: a new variant needs a row in the table above.
    EXPECT_EQ(App::variants().size(), 8u);
}

TEST(ChargeSchemeApplication, FixedItemsAndItemsWithoutContract)
{
    FakePricing pricing;
    FakeRates rates;
    App::Input in = roadInput();
    // No contract rows exist, so the second item is searched for in vain and falls back on the
    // scheme's own amount.
    in.items = {item("6", "100", "#UVOZNIK#", SchemeItem::Fixed), item("13", "40.555", "#UVOZNIK#", SchemeItem::ByContract)};
    const auto r = App(pricing, &rates).apply(in);
    ASSERT_EQ(r.lines.size(), 2);
    EXPECT_EQ(r.lines[0].sifra, QStringLiteral("6"));
    EXPECT_EQ(r.lines[0].iznbp, Decimal(100));
    EXPECT_EQ(r.lines[1].iznbp, dec("40.56")) << "the scheme's amount, at two decimals";
    for (const ChargeLine& l : r.lines) {
        EXPECT_TRUE(l.iznfix);
        EXPECT_TRUE(l.ozn_ugo.isEmpty());
        EXPECT_EQ(l.tip_stranke, QStringLiteral("#UVOZNIK#"));
        EXPECT_TRUE(l.iznpor.isZero() && l.iznos.isZero() && l.por_stopa.isZero() && l.cijena.isZero()
                    && l.kolicina.isZero());
    }
    EXPECT_EQ(pricing.asked, QStringList({"SAVA-UVOZ"})) << "a fixed item asks for no contract";
    EXPECT_TRUE(r.warnings.isEmpty());
    // A default input has no items, so there is nothing to look up or convert.
    EXPECT_TRUE(App(pricing, &rates).apply(App::Input{}).lines.isEmpty()) << "no scheme, no lines";
}

// A euro contract: in kuna on the road and sea forms, as it stands on the air
// forms; without a rate list the road line gets 0 with its contract and a message.
TEST(ChargeSchemeApplication, ContractPricesAndTheirCurrency)
{
    struct Case {
        const char* what;
        const char* formSet;
        bool list;
        // `price` is what the contract gives in euro, `amount` what the line must show: 10 * 7.5 =
        // 75, and 10.333 * 7.5 = 77.4975, rounded to 77.50.
        const char* price;
        const char* amount;
        bool warned;
    };
    const Case cases[] = {
        {"road, rate list", "pojpos_ul", true, "10", "75", false},
        {"consolidated, rate list", "zbpos_z", true, "10.333", "77.50", false},
        {"air, rate list", "awbpos_z", true, "10", "10", false},
        {"road, no rate list", "ipojpos_z", false, "10", "0", true},
        {"air, no rate list", "iawbpos_z", false, "10", "10", false},
        {"browser", "posiljke", false, "10", "10", false},
        {"contract prices nothing", "pojpos_ul", true, "0", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePricing pricing;
        pricing.rows = {{"", "", "6", euro, dec(c.price)}};
        FakeRates rates;
        // Makes each conversion answer that there is no rate list; the forms that keep the
        // contract's currency must not notice.
        if (!c.list)
            rates.listDate = QDate();
        App::Input in = roadInput();
        in.variant = *App::variant(QString::fromLatin1(c.formSet));
        // The scheme's 55 differs from all expected amounts: once a contract is found its price
        // counts, even when that is 0, and the scheme's amount is not a fallback.
        in.items = {item("6", "55", "#UVOZNIK#", SchemeItem::ByContract)};
        const auto r = App(pricing, &rates).apply(in);
        ASSERT_EQ(r.lines.size(), 1);
        EXPECT_EQ(r.lines[0].iznbp, dec(c.amount));
        EXPECT_EQ(r.lines[0].ozn_ugo, QStringLiteral("UGO-EUR"));
        EXPECT_TRUE(r.lines[0].iznfix);
        EXPECT_EQ(!r.warnings.isEmpty(), c.warned);
        if (c.warned) {
            // The message counts lines from 1 and names service and contract, so the user can find
            // the line that got 0.
            EXPECT_TRUE(r.message().contains(QStringLiteral("stavka 1 (usluga 6, ugovor UGO-EUR)"))) << r.message().toStdString();
            EXPECT_TRUE(r.message().contains(QStringLiteral("nema tečajne liste na dan 15.03.2024")));
        }
    }
    // a kuna contract is not converted
    FakePricing pricing;
    pricing.rows = {{"", "", "6", {"UGO-HRK", "191", "HRK"}, dec("80")}};
    FakeRates rates;
    App::Input in = roadInput();
    in.items = {item("6", "55", "#UVOZNIK#", SchemeItem::ByContract)};
    EXPECT_EQ(App(pricing, &rates).apply(in).lines[0].iznbp, Decimal(80));
    // The input has no goods either, so any call could only come from converting the price.
    EXPECT_EQ(rates.calls, 0);
}

TEST(ChargeSchemeApplication, GoodsValueInTheContractCurrency)
{
    FakePricing pricing;
    pricing.rows = {{"", "", "6", euro, dec("10")}};
    FakeRates rates;
    App::Input in = roadInput();
    in.items = {item("6", "0", "#UVOZNIK#", SchemeItem::ByContract)};
    // One entry for each situation: same currency, a known rate, a zero amount without a rate, an
    // amount without a rate, and an amount without a currency. Only the last two warn; the zero
    // CHF is passed over silently, and neither warned amount enters the sum.
    in.goods = {{dec("1000"), "EUR"}, {dec("500"), "USD"}, {dec("0"), "CHF"}, {dec("30"), "GBP"}, {dec("7"), ""}};
    auto r = App(pricing, &rates).apply(in);
    ASSERT_EQ(pricing.priced.size(), 1);
    EXPECT_EQ(pricing.priced[0].goodsValue, dec("1400")) << "1000 EUR + 500 USD at 6 / 7.5";
    EXPECT_EQ(pricing.priced[0].goodsCurrency, QStringLiteral("EUR"));
    ASSERT_EQ(r.warnings.size(), 2) << r.message().toStdString();
    EXPECT_TRUE(r.warnings[0].contains(QStringLiteral("30,00 GBP"))) << r.warnings[0].toStdString();
    EXPECT_TRUE(r.warnings[0].contains(QStringLiteral("nema tečaja za GBP")));
    EXPECT_TRUE(r.warnings[1].contains(QStringLiteral("nema valute")));

    // a later priced item works its goods value out again, in its own contract's currency
    pricing.rows << FakePricing::Row{"", "", "13", {"UGO-USD", "840", "USD"}, dec("5")};
    in.items << item("13", "0", "#UVOZNIK#", SchemeItem::ByContract);
    in.goods = {{dec("1000"), "EUR"}, {dec("500"), "USD"}};
    // The records grow across calls; without clearing, index 1 would not be the second item of
    // this run.
    pricing.priced.clear();
    r = App(pricing, &rates).apply(in);
    ASSERT_EQ(pricing.priced.size(), 2);
    // Now in dollars: 1000 * 7.5 / 6 = 1250, plus the 500 already in USD. The euro total of the
    // first item must not be carried over.
    EXPECT_EQ(pricing.priced[1].goodsValue, dec("1750"));
    EXPECT_EQ(pricing.priced[1].goodsCurrency, QStringLiteral("USD"));
    EXPECT_EQ(r.lines[1].iznbp, Decimal(30)) << "5 USD at 6";

    // the browsers hand the calculator no goods value and make no conversion
    FakeRates unused;
    in.variant = *App::variant(u"posiljke");
    pricing.priced.clear();
    App(pricing, &unused).apply(in);
    EXPECT_EQ(pricing.priced[0].goodsValue, Decimal(0));
    EXPECT_TRUE(pricing.priced[0].goodsCurrency.isEmpty());
    EXPECT_EQ(unused.calls, 0);
    // A null converter is accepted only where the variant needs no conversion; here neither the
    // goods nor the prices do.
    EXPECT_EQ(App(pricing, nullptr).apply(in).lines.size(), 2) << "the browsers need no converter";
}

TEST(ChargeSchemeApplication, PartiesCountriesAndMeasures)
{
    FakePricing pricing;
    // All contracts are in kuna, so no conversion interferes, and each has its own mark, which
    // shows the search step that found it.
    pricing.rows = {
        {"SAVA-UVOZ", "DE,AT", "6", {"A-AT", "191", "HRK"}, dec("1")},
        {"", "AT", "6", {"G-AT", "191", "HRK"}, dec("2")},
        {"SAVA-UVOZ", "", "6", {"A", "191", "HRK"}, dec("3")},
        {"", "", "6", {"G", "191", "HRK"}, dec("4")},
        {"ALPEN-HANDEL", "", "6", {"S", "191", "HRK"}, dec("5")},
    };
    FakeRates rates;
    App::Input in = roadInput();
    // In turn: an importer with own contracts, the sender with one lacking countries, no marker,
    // an unknown marker, and a party without any contract.
    in.items = {item("6", "0", "#UVOZNIK#", 2), item("6", "0", "#POSILJALAC#", 2), item("6", "0", "", 2),
                item("6", "0", "#NEPOZNAT#", 2), item("6", "0", "#KORISNIK#", 2)};
    auto r = App(pricing, &rates).apply(in);
    EXPECT_EQ(pricing.asked, QStringList({"SAVA-UVOZ", "ALPEN-HANDEL", "", "", "PRIMA"}))
        << "each item its own party; another or no marker none";
    QStringList marks;
    for (const ChargeLine& l : r.lines)
        marks << l.ozn_ugo;
    EXPECT_EQ(marks, QStringList({"A-AT", "G-AT", "G-AT", "G-AT", "G-AT"}));

    // a sender without a country finds only contracts without a country list
    in.senderNad = QStringLiteral("NAZIV=Alpen Handel");
    pricing.asked.clear();
    r = App(pricing, &rates).apply(in);
    marks.clear();
    for (const ChargeLine& l : r.lines)
        marks << l.ozn_ugo;
    // With no country the general G-AT drops out, so the sender now gets its own S, and the others
    // fall through to G.
    EXPECT_EQ(marks, QStringList({"A", "S", "G", "G", "G"}));

    // the inputs of a priced item: postcode and country from the sender, the measures
    in = roadInput();
    in.items = {item("6", "0", "#UVOZNIK#", 2)};
    pricing.priced.clear();
    App(pricing, &rates).apply(in);
    ASSERT_EQ(pricing.priced.size(), 1);
    const auto& p = pricing.priced[0];
    EXPECT_EQ(p.postcode, QStringLiteral("6020"));
    EXPECT_EQ(p.country, QStringLiteral("AT"));
    EXPECT_EQ(p.gross, dec("120.5"));
    EXPECT_EQ(p.packages, Decimal(3));
    EXPECT_EQ(p.loadingMetres, dec("1.2"));
    EXPECT_EQ(p.volume, dec("2.5"));
    EXPECT_EQ(p.chargeableWeight, Decimal(150));
    // the air forms price on the header's declared gross and packages
    in.variant = *App::variant(u"awbpos_z");
    pricing.priced.clear();
    App(pricing, &rates).apply(in);
    EXPECT_EQ(pricing.priced[0].gross, Decimal(300));
    EXPECT_EQ(pricing.priced[0].packages, Decimal(9));
    EXPECT_EQ(pricing.priced[0].loadingMetres, dec("1.2"));

    // Trailing blanks of a marker must not prevent the match, and a marker of blanks alone gives
    // an empty key.
    EXPECT_EQ(App::partyKeyOf("#UVOZNIK#           ", in.parties), QStringLiteral("SAVA-UVOZ"));
    EXPECT_EQ(App::partyKeyOf("#INOOTPREMNIK#", in.parties), QStringLiteral("INO"));
    EXPECT_EQ(App::partyKeyOf("  ", in.parties), QString());
}

TEST(ChargeSchemeApplication, ReplacingLinesAsksFirst)
{
    ChargeLine typed;
    typed.sifra = QStringLiteral("7");
    ChargeLine empty;
    // The filled line stands second, so the whole list has to be looked at; a line without a code
    // does not count as something to lose.
    EXPECT_TRUE(App::asksBeforeReplacing({empty, typed}));
    EXPECT_FALSE(App::asksBeforeReplacing({empty}));
    EXPECT_FALSE(App::asksBeforeReplacing({}));
    EXPECT_EQ(App::ReplaceQuestion, QStringLiteral("Postojeće stavke obračuna zamijenit će se stavkama sheme. Nastaviti?"));
}
