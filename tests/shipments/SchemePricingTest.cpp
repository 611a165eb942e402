// The charge-scheme application on the real calculators over a euro contract and
// a rate list, and the adapters it stands on.

#include "shipments/ProviderTaxLookup.h"
#include "shipments/RateListConversion.h"
#include "shipments/SchemeItems.h"
#include "shipments/SchemePricing.h"

#include "masterdata/cambiovalute.h"
#include "masterdata/schemeobracuna.h"
#include "tests/shipments/ShipmentDataFixture.h"
#include "tests/support/TestDatabase.h"

using namespace shipments;
using platform::Decimal;
using platform::Record;
using shiptest::dec;
using App = ChargeSchemeApplication;

namespace {

// Prices whole shipments without a form: the database gets a rate list, one euro contract and a
// scheme of three items, and the input is built from plain records.
class SchemePricingTest : public ::testing::Test {
protected:
    SchemePricingTest()
    {
        platform::Database& db = tdb.db();
        shiptest::addRateList(db, QDate(2024, 3, 1), {{"978", "EUR", "7.5"}, {"840", "USD", "6"}});
        shiptest::saveEuroContract(db, "UGO-SAVA", "SAVA-UVOZ", "040", "PRIJEVOZ");
        // The last item is priced by contract too, but its party, the sender ALPEN-HANDEL, has
        // none here. It therefore keeps its base amount of 20, while the transport item's 10 gives
        // way to the contract price.
        shiptest::addScheme(db, "UVOZ-1",
                            {{"CARINJENJE", "45", "#UVOZNIK#", 1}, {"PRIJEVOZ", "10", "#UVOZNIK#", 2},
                             {"SKLADISTE", "20", "#POSILJALAC#", 2}});
    }

    // A single shipment of SAVA-UVOZ from Graz, 90 kg, 1 000 EUR and 600 USD of goods.
    static Record shipment()
    {
        Record r;
        r.add(QStringLiteral("id_uvoz"), QStringLiteral("SAVA-UVOZ"));
        r.add(QStringLiteral("id_koris"), QStringLiteral("SAVA-UVOZ"));
        r.add(QStringLiteral("id_posilj"), QStringLiteral("ALPEN-HANDEL"));
        r.add(QStringLiteral("tx_posilj"), QStringLiteral("NAZIV=Alpen Handel\rSJEDPB=8010\rSIF_DRZAVE=040"));
        r.add(QStringLiteral("brutto"), dec("90"));
        r.add(QStringLiteral("brkoleta"), 2);
        r.add(QStringLiteral("fakvripos"), QStringLiteral("        1000,00/EUR/\r         600,00/USD/\r"));
        return r;
    }
    // Weight and packages differ from the shipment's 90 kg and 2, so a result shows which pair the
    // variant used.
    static Record header(const QDate& date)
    {
        Record r;
        r.add(QStringLiteral("datum_izrade"), date);
        r.add(QStringLiteral("prijavljeno_brutto"), dec("150"));
        r.add(QStringLiteral("prijavljeno_koleta"), 4);
        return r;
    }
    // Follows the route of a real call: the variant of the form set decides what is taken from the
    // records, then the scheme is read and priced from the database. The variant is dereferenced
    // unchecked, so the form set must be a known one.
    App::Result apply(const char* formSet, const QDate& date, const char* scheme = "UVOZ-1")
    {
        const App::Input in = SchemePricing::inputOf(shipment(), header(date), *App::variant(QString::fromLatin1(formSet)));
        return SchemePricing::apply(tdb.db(), QString::fromLatin1(scheme), in);
    }
    // Gives code, amount and contract, with " ?" behind a line that is not fixed. Without a
    // contract the separator stays, hence the blank at the end of "CARINJENJE 45.00 ".
    static QStringList lines(const App::Result& r)
    {
        QStringList out;
        for (const ChargeLine& l : r.lines)
            out << QStringLiteral("%1 %2 %3%4").arg(l.sifra, l.iznbp.toString(2), l.ozn_ugo, l.iznfix ? "" : " ?");
        return out;
    }

    testsupport::TestDatabase tdb;
};

} // namespace

TEST_F(SchemePricingTest, EuroContractOnEveryVariant)
{
    // 1 000 EUR + 600 USD (3 600 kn = 480 EUR): 55 + 1 480 / 100 = 69.80 EUR.
    struct Case {
        // At 90 kg the contract gives 55 plus one per cent of the goods value. Where the variant
        // converts, 69.80 EUR times 7.5 is 523.50; the browser, with no goods value and no
        // conversion, stays at 55.00.
        const char* formSet;
        QStringList lines;
    } cases[] = {
        {"pojpos_ul", {"CARINJENJE 45.00 ", "PRIJEVOZ 523.50 UGO-SAVA", "SKLADISTE 20.00 "}},
        {"zbpos_z", {"CARINJENJE 45.00 ", "PRIJEVOZ 523.50 UGO-SAVA", "SKLADISTE 20.00 "}},
        // the air forms keep the euro figure and price on the declared 150 kg: 12 * 150 / 100
        {"awbpos_uv", {"CARINJENJE 45.00 ", "PRIJEVOZ 18.00 UGO-SAVA", "SKLADISTE 20.00 "}},
        // the browser gives no goods value
        {"posiljke", {"CARINJENJE 45.00 ", "PRIJEVOZ 55.00 UGO-SAVA", "SKLADISTE 20.00 "}},
    };
    for (const Case& c : cases) {
        const App::Result r = apply(c.formSet, QDate(2024, 3, 15));
        EXPECT_EQ(lines(r), c.lines) << c.formSet;
        EXPECT_TRUE(r.warnings.isEmpty()) << c.formSet << r.message().toStdString();
    }
    // Neither an unknown nor an empty mark is an error: both simply give no lines.
    EXPECT_TRUE(apply("pojpos_ul", QDate(2024, 3, 15), "NEMA").lines.isEmpty());
    EXPECT_TRUE(apply("pojpos_ul", QDate(2024, 3, 15), "").lines.isEmpty());
}

TEST_F(SchemePricingTest, NoRateListOrNoRateIsToldAndPricedZero)
{
    // before the list: the goods in dollars count nothing, the euro price is not kuna
    App::Result r = apply("pojpos_ul", QDate(2024, 2, 28));
    // Only the contract price needs a rate. The fixed 45.00 and the 20.00 without a contract are
    // unaffected by the missing list.
    EXPECT_EQ(lines(r), QStringList({"CARINJENJE 45.00 ", "PRIJEVOZ 0.00 UGO-SAVA", "SKLADISTE 20.00 "}));
    // One warning for the dollar goods and one for the price.
    ASSERT_EQ(r.warnings.size(), 2) << r.message().toStdString();
    EXPECT_TRUE(r.message().contains(u"USD")) << r.message().toStdString();
    // The message has to name a date; that of the first list or that of the shipment will do.
    EXPECT_TRUE(r.message().contains(u"01.03.2024") || r.message().contains(u"28.02.2024"));

    // a list without the dollar: the dollar row is told, the price converts
    shiptest::addRateList(tdb.db(), QDate(2024, 3, 10), {{"978", "EUR", "7.5"}});
    // On 15 March the list of 10 March applies alone: the older list still has a dollar rate, but
    // it is not used to fill the gap.
    r = apply("pojpos_ul", QDate(2024, 3, 15));
    // Without the dollars the goods are worth 1 000 EUR, so the price is 65 EUR, and 65 * 7.5 =
    // 487.50.
    EXPECT_EQ(lines(r)[1], "PRIJEVOZ 487.50 UGO-SAVA") << "55 + 10 = 65 EUR";
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_TRUE(r.warnings[0].contains(u"USD")) << r.warnings[0].toStdString();
}

TEST_F(SchemePricingTest, AdaptersOverTheCalculators)
{
    // scheme items as the reader hands them over
    masterdata::schemeobracuna reader(tdb.db());
    // Blanks around the mark are ignored.
    const QList<SchemeItem> items = SchemeItems::read(reader, QStringLiteral(" UVOZ-1 "));
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[1].ozn_stavke, "PRIJEVOZ");
    EXPECT_EQ(items[1].osn_izn, dec("10"));
    EXPECT_EQ(items[1].tip_stranke, "#UVOZNIK#");
    EXPECT_EQ(items[1].obr_type, SchemeItem::ByContract);
    // The beginning of a mark is not enough: UVOZ must not find UVOZ-1.
    EXPECT_TRUE(SchemeItems::read(reader, QStringLiteral("UVOZ")).isEmpty());

    // party keys by marker, the sender's included
    const auto parties = SchemePricing::partiesOf([](const QString& f) { return f.toUpper() + u' '; });
    // The lambda answers with the field's own name in capitals, so the result shows which field a
    // marker reads, and the blank added at its end shows that keys are trimmed. PRIMATELJ is
    // served by id_koris.
    EXPECT_EQ(App::partyKeyOf(QStringLiteral("#POSILJALAC#"), parties), "ID_POSILJ");
    EXPECT_EQ(App::partyKeyOf(QStringLiteral("#PRIMATELJ#"), parties), "ID_KORIS");
    // An unknown marker gives an empty key and no error.
    EXPECT_EQ(App::partyKeyOf(QStringLiteral("#DRUGI#"), parties), "");

    // conversions: same currency, across the list, missing list and rate
    masterdata::cambiovalute cv(tdb.db());
    RateListConversion conv(cv);
    using C = CurrencyConversion::Currency;
    using O = CurrencyConversion::Outcome;
    // Either half of a currency may be missing: {"", "EUR"} and {"978", ""} count as the same one.
    // Across the list, 100 USD is 100 * 6 / 7.5 = 80 EUR and 100 EUR is 750 HRK, although the list
    // has no row for the kuna itself. A failed conversion returns 0, never the amount it was
    // given.
    struct Case {
        QDate date;
        C from, to;
        O outcome;
        const char* amount;
    } cases[] = {
        {QDate(2024, 3, 2), {"", "EUR"}, {"978", ""}, O::Converted, "100"},
        {QDate(2024, 3, 2), {"", "USD"}, {"", "EUR"}, O::Converted, "80"},
        {QDate(2024, 3, 2), {"978", "EUR"}, {"191", "HRK"}, O::Converted, "750"},
        {QDate(2024, 3, 2), {"", "GBP"}, {"", "HRK"}, O::NoRate, "0"},
        {QDate(2024, 3, 2), {"", "EUR"}, {"", "GBP"}, O::NoRate, "0"},
        {QDate(2024, 2, 1), {"", "EUR"}, {"", "HRK"}, O::NoRateList, "0"},
    };
    for (const Case& c : cases) {
        const auto r = conv.convert(c.date, dec("100"), c.from, c.to);
        // Both currencies are printed because the cases have no names of their own.
        EXPECT_EQ(r.outcome, c.outcome) << c.from.cid_val.toStdString() << c.to.cid_val.toStdString();
        EXPECT_EQ(r.amount, dec(c.amount)) << c.from.cid_val.toStdString() << c.to.cid_val.toStdString();
    }
}

TEST_F(SchemePricingTest, TaxesFromTheThreeProviders)
{
    shiptest::addTaxedServices(tdb.db());
    ProviderTaxLookup taxes(tdb.db());
    struct Case {
        const char* code;
        const char* rate;
        const char* exemption;
    } cases[] = {
        {"6", "25", "0"}, {" 13 ", "25", "100"}, {"7", "0", "0"}, {"8", "25", "0"}, {"NEMA", "0", "0"}, {"", "0", "0"},
    };
    for (const Case& c : cases) {
        // The code is trimmed before the search, as " 13 " shows. Its exemption of 100 is reported
        // beside the rate of 25 and does not lower it; an unknown or empty code gives zeros.
        const ServiceTaxLookup::Tax t = taxes.taxOf(QString::fromLatin1(c.code));
        EXPECT_EQ(t.rate, dec(c.rate)) << c.code;
        EXPECT_EQ(t.exemption, dec(c.exemption)) << c.code;
    }
}
