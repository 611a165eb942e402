// The scheme box on a small shipment form, typed with real keys: the charge lines
// rebuilt from the scheme with what the form shows (party boxes, measures, goods
// rows not yet saved, the header's date), the question before typed lines are
// replaced, the one message of amounts not converted, and the variants.

#include "tests/shipments/ShipmentDataFixture.h"
#include "tests/shipments/ShipmentFormFixture.h"

#include "shipments/ChargeLineGrid.h"
#include "shipments/ChargeLineMemo.h"
#include "shipments/GoodsValueGrid.h"
#include "shipments/SchemeBox.h"

#include "framework/binding/xtxtbase.h"

#include <QHash>

using platform::Decimal;
using platform::Value;
using shipments::ChargeLine;
using shipments::ChargeSchemeApplication;
using shipments::ContractPricing;
using shipments::CurrencyConversion;
using shipments::SchemeBox;
using shipments::SchemeItem;

namespace shiptest {
namespace {

// One contract per service, in euros, for any party.
class Contracts : public ContractPricing {
public:
    // A service missing from this table has no contract. At the start only 13 has one, at 10
    // euros.
    QHash<QString, Decimal> prices{{QStringLiteral("13"), dec("10")}};
    QStringList parties;
    QList<Inputs> priced;
    std::optional<Contract> findContract(const QString& partyKey, const QString& country, const QString& service) override
    {
        (void)country;
        // Noted before the contract is looked up, so a search that finds nothing is recorded as
        // well.
        parties << partyKey;
        // Kept for price(), which takes its figure by this service and not from its inputs; it
        // therefore relies on findContract having been called for the same service just before.
        current = service.trimmed();
        if (!prices.contains(current))
            return std::nullopt;
        return Contract{QStringLiteral("UGO-EUR"), QStringLiteral("978"), QStringLiteral("EUR")};
    }
    Price price(const Inputs& in) override
    {
        priced << in;
        return {prices.value(current), QStringLiteral("978"), QStringLiteral("EUR")};
    }
    QString current;
};

// A rate list from 1.1.2024 in kuna: EUR 7,5, USD 6.
class Rates : public CurrencyConversion {
public:
    // Looks at the three-letter mark only and converts by way of kuna: 500 USD to EUR is 500 * 6 /
    // 7,5 = 400, and 10 EUR to HRK is 10 * 7,5 / 1 = 75.
    Result convert(const QDate& date, const Decimal& amount, const Currency& from, const Currency& to) override
    {
        // The date is tested before the currencies, so a date before the list gives NoRateList
        // even for a currency that has no rate at all.
        if (date < QDate(2024, 1, 1))
            return {Outcome::NoRateList, Decimal()};
        const QHash<QString, Decimal> kuna{{QStringLiteral("EUR"), dec("7.5")}, {QStringLiteral("USD"), dec("6")},
                                           {QStringLiteral("HRK"), dec("1")}};
        const QString f = from.cid_val.trimmed(), t = to.cid_val.trimmed();
        if (!kuna.contains(f) || !kuna.contains(t))
            return {Outcome::NoRate, Decimal()};
        return {Outcome::Converted, amount * kuna[f] / kuna[t]};
    }
};

class SchemeBoxTest : public ShipmentFormTest {
protected:
    SchemeBoxTest()
    {
        importer = add(new framework::xtxtbase(form.get()), QStringLiteral("ID_UVOZNIK1"), QStringLiteral("pojpos_z.id_uvoz"));
        sender = add(new framework::xtxtbase(form.get()), QStringLiteral("ID_POSILJALAC1"), QStringLiteral("pojpos_z.id_posilj"));
        gross = add(new framework::xtxtbase(form.get()), QStringLiteral("BRUTTO1"), QStringLiteral("pojpos_z.brutto"));
        scheme = add(new SchemeBox(form.get()), QStringLiteral("SCHEMA_OBR1"), QStringLiteral("pojpos_z.id_schobr"));
        charges = place(new shipments::ChargeLineGrid(form.get()));
        goods = place(new shipments::GoodsValueGrid(form.get()));
        charges->Init();
        goods->Init();
        scheme->cformset = QStringLiteral("pojpos_ul");
        // The input arrives filled from the form; only its items are put in here. A mark missing
        // from the table gives an empty item list, which is how an unknown scheme ends up with no
        // lines. The finished input is kept for the tests to look at.
        scheme->applier = [this](const QString& mark, ChargeSchemeApplication::Input in) {
            ++applied;
            in.items = schemes.value(mark);
            seen = in;
            const ChargeSchemeApplication app(contracts, &rates);
            return app.apply(in);
        };
        // Item 6 keeps its fixed 100. Item 13 is priced by contract, so its own 50 shows up in
        // none of the expected results: it becomes 75,00 after conversion, 10,00 without it, or
        // 0,00 when the conversion fails.
        schemes[QStringLiteral("S1")] = {{QStringLiteral("6"), dec("100"), QStringLiteral("#UVOZNIK#"), SchemeItem::Fixed},
                                         {QStringLiteral("13"), dec("50"), QStringLiteral("#POSILJALAC#"),
                                          SchemeItem::ByContract}};
        header().setValue(u"datum_izrade", Value(QDate(2024, 3, 1)));
        // Differs from any gross the tests type, so the priced figure tells whether the declared
        // weight or the box was used.
        header().setValue(u"prijavljeno_brutto", Value(dec("999")));
        // The sender's country and postcode are lines of this text, NAME=value split by carriage
        // returns; the contract calculator is expected to receive AT and 6020 from it.
        shipment().setValue(u"tx_posilj", QStringLiteral("SKR_NAZIV=ALPEN\rSIF_DRZAVE=AT\rSJEDPB=6020"));
        charges->readmemodata();
        // Handed to the grid and not set in the shipment row, so the goods value has to be summed
        // from rows that are not yet saved.
        goods->readmemodata(QStringLiteral("     1000,00/EUR/\r      500,00/USD/\r"));
        show();
    }
    // Writes each row of the charge cursor as code, amount, marker, contract and F or -, and
    // leaves the cursor at its end. An empty field keeps its separator, hence the two blanks in "6
    // 100,00 #UVOZNIK#  F". The outer trim removes the blank in front of a row without a code, so
    // an empty row reads "0,00   -".
    QStringList lines()
    {
        QStringList out;
        platform::Cursor& c = *session().cursor(u"pojpos_obracun");
        for (c.goTop(); !c.eof(); c.skip())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(c.value(u"sifra").text().trimmed(), session().settings().toText(c.value(u"iznbp")),
                            c.value(u"tip_stranke").text().trimmed(), c.value(u"ozn_ugo").text().trimmed(),
                            c.value(u"iznfix").logical() ? QStringLiteral("F") : QStringLiteral("-"))
                       .trimmed();
        return out;
    }
    // Goes through the grid's model instead of the cursor, to prove that the display was refreshed
    // too.
    QString cell(int row, int col) const
    {
        return charges->gridmodel()->data(charges->gridmodel()->index(row, col)).toString().trimmed();
    }

    framework::xtxtbase* importer = nullptr;
    framework::xtxtbase* sender = nullptr;
    framework::xtxtbase* gross = nullptr;
    SchemeBox* scheme = nullptr;
    shipments::ChargeLineGrid* charges = nullptr;
    shipments::GoodsValueGrid* goods = nullptr;
    QHash<QString, QList<SchemeItem>> schemes;
    Contracts contracts;
    Rates rates;
    ChargeSchemeApplication::Input seen;
    // Tells a refused replacement, where the applier must not run at all, from a rebuild.
    int applied = 0;
};

} // namespace

TEST_F(SchemeBoxTest, LinesFromTheSchemePricedWithWhatTheFormShows)
{
    // The scheme is typed last, because the lines are priced from what the boxes hold at the
    // moment its mark is accepted.
    type(importer, QStringLiteral("SAVA-UVOZ"));
    type(sender, QStringLiteral("ALPEN-HANDEL"));
    type(gross, QStringLiteral("1250,5"));
    type(scheme, QStringLiteral("S1"));

    ASSERT_EQ(applied, 1);
    EXPECT_EQ(lines(), QStringList({QStringLiteral("6 100,00 #UVOZNIK#  F"),
                                    QStringLiteral("13 75,00 #POSILJALAC# UGO-EUR F")}))
        << "the euro price in kuna at 7,5";
    EXPECT_TEXT(cell(1, 0), QStringLiteral("13")) << "the grid shows the new lines";
    EXPECT_TEXT(cell(1, 1), QStringLiteral("75,00"));
    // the sender's own key for its marker, the typed gross, the unsaved goods rows
    ASSERT_EQ(contracts.parties, QStringList{QStringLiteral("ALPEN-HANDEL")});
    // One search and one pricing for two items: the fixed item needs no contract.
    ASSERT_EQ(contracts.priced.size(), 1);
    EXPECT_EQ(contracts.priced[0].gross, dec("1250.5"));
    EXPECT_EQ(contracts.priced[0].goodsValue, dec("1400")) << "1000 EUR and 500 USD at 6 / 7,5";
    EXPECT_TEXT(contracts.priced[0].country, QStringLiteral("AT"));
    EXPECT_TEXT(contracts.priced[0].postcode, QStringLiteral("6020"));
    EXPECT_EQ(seen.date, QDate(2024, 3, 1));
    EXPECT_TRUE(sink.entries().isEmpty()) << sink.texts().join(u'|').toStdString();

    // saved, the memo holds the lines
    ASSERT_TRUE(form->saveform());
    // Read back from the table, not from the form's cursor, to show that saving wrote the rebuilt
    // rows into the memo field.
    const QList<ChargeLine> memo = shipments::ChargeLineMemo::read(stored(QStringLiteral("pojpos_z"), QStringLiteral("obracun")));
    ASSERT_EQ(memo.size(), 2);
    EXPECT_EQ(memo[1].iznbp, dec("75"));
    EXPECT_TRUE(memo[1].iznfix);
}

TEST_F(SchemeBoxTest, TypedLinesAreReplacedOnlyAfterDa)
{
    charges->readmemodata(QStringLiteral("99/123,45/0/0/0/0/0/#KORISNIK#/ /.f./\r"));
    // answered "Ne": the typed line stays
    sink.answer = 7;
    // The answer is set before typing because the question is asked while the mark is being
    // accepted.
    type(scheme, QStringLiteral("S1"));
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_TEXT(sink.entries()[0].text, ChargeSchemeApplication::ReplaceQuestion);
    EXPECT_EQ(sink.entries()[0].type, 4 + 32 + 256) << "Da/Ne, Ne the default";
    EXPECT_EQ(applied, 0);
    // The line must be wholly untouched, its amount, its marker and the missing F included.
    EXPECT_EQ(lines(), QStringList{QStringLiteral("99 123,45 #KORISNIK#  -")});
    // Refusing the replacement does not refuse the mark: the box keeps its normal black text.
    EXPECT_EQ(scheme->textcolor(), QColor(0, 0, 0)) << "the mark is accepted";

    // the same scheme again, "Da": rebuilt
    sink.clear();
    sink.answer = 6;
    type(scheme, QStringLiteral("S1"));
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(lines().size(), 2);

    // lines without a service code do not ask; an emptied box leaves one blank row
    charges->readmemodata(QStringLiteral(" /5,00/ / /.f./\r"));
    sink.clear();
    type(scheme, QString());
    EXPECT_TRUE(sink.entries().isEmpty());
    // A blank row has a zero amount, no marker or contract and is not fixed.
    EXPECT_EQ(lines(), QStringList{QStringLiteral("0,00   -")});
    EXPECT_EQ(charges->gridmodel()->rowCount(), 1);
    // a mark of no scheme: no lines either
    type(scheme, QStringLiteral("NEMA"));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("0,00   -")});
}

TEST_F(SchemeBoxTest, AmountsNotConvertedAreNamedInOneMessage)
{
    header().setValue(u"datum_izrade", Value(QDate(2023, 12, 31)));   // before the only rate list
    type(scheme, QStringLiteral("S1"));
    // A price that cannot be converted becomes 0,00; the 10 euros are not passed off as kuna. The
    // fixed line needs no rate and keeps its 100,00.
    EXPECT_EQ(lines(), QStringList({QStringLiteral("6 100,00 #UVOZNIK#  F"),
                                    QStringLiteral("13 0,00 #POSILJALAC# UGO-EUR F")}));
    // Two conversions fail, the price of the second line and the dollar goods value, and both must
    // share one message.
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_EQ(sink.entries()[0].type, framework::MessageSink::IconExclamation);
    const QString message = sink.entries()[0].text;
    // Lines are counted from 1 in the message, so the contract line is number 2.
    EXPECT_TRUE(message.contains(QStringLiteral("stavka 2"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("USD"))) << "the goods value not counted too";
}

TEST_F(SchemeBoxTest, TheVariantOfTheFormSet)
{
    struct Case {
        const char* formSet;
        const char* amount;      // of the priced line
        const char* gross;       // handed to the calculator
        const char* goodsValue;
    };
    const Case cases[] = {
        {"pojpos_ul", "75,00", "12", "1400"},
        {"awbpos_uv", "10,00", "999", "1400"},   // the declared gross, the euro price
        {"posiljke", "10,00", "12", "0"},        // no goods value, no conversion
    };
    // Typed once and left in the box for all three cases, so a gross of 999 can only be the
    // header's.
    type(gross, QStringLiteral("12"));
    // From the second case on the grid already holds lines with codes, and the box asks before it
    // replaces them.
    sink.answer = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formSet);
        // The form set is looked at when a mark is accepted, so changing it between two entries is
        // enough to switch the variant.
        scheme->cformset = QString::fromLatin1(c.formSet);
        // Cleared so that the single entry checked below belongs to this case.
        contracts.priced.clear();
        type(scheme, QStringLiteral("S1"));
        ASSERT_EQ(lines().size(), 2);
        EXPECT_TRUE(lines()[1].startsWith(QStringLiteral("13 ") + QLatin1StringView(c.amount))) << lines()[1].toStdString();
        ASSERT_EQ(contracts.priced.size(), 1);
        EXPECT_EQ(contracts.priced[0].gross, dec(c.gross));
        EXPECT_EQ(contracts.priced[0].goodsValue, dec(c.goodsValue));
    }
}

TEST_F(SchemeBoxTest, OnTheRealCalculators)
{
    // 1 000 EUR + 600 USD (3 600 kn = 480 EUR) of goods, 90 kg: 55 + 1 480 / 100 = 69,80 EUR, 523,50 kn
    platform::Database& db = tdb.db();
    addRateList(db, QDate(2024, 3, 1), {{"978", "EUR", "7.5"}, {"840", "USD", "6"}});
    saveEuroContract(db, "UGO-SAVA", "SAVA-UVOZ", "040", "PRIJEVOZ");
    addScheme(db, "UVOZ-1", {{"CARINJENJE", "45", "#UVOZNIK#", 1}, {"PRIJEVOZ", "10", "#UVOZNIK#", 2}});
    // With no applier set, the box falls back on its own pricing, which reads the scheme, contract
    // and rate list added above.
    scheme->applier = {};
    header().setValue(u"datum_izrade", Value(QDate(2024, 3, 15)));
    // Replaces the fixture's sender text: the contract was saved for country 040, which AT would
    // not match.
    shipment().setValue(u"tx_posilj", QStringLiteral("NAZIV=Alpen Handel\rSJEDPB=8010\rSIF_DRZAVE=040"));
    goods->readmemodata(QStringLiteral("        1000,00/EUR/\r         600,00/USD/\r"));
    type(importer, QStringLiteral("SAVA-UVOZ"));
    type(gross, QStringLiteral("90"));
    type(scheme, QStringLiteral("UVOZ-1"));
    // CARINJENJE is fixed and keeps 45,00. The transport line takes the contract's 69,80 EUR times
    // 7,5 instead of the 10 in the scheme.
    EXPECT_EQ(lines(), QStringList({QStringLiteral("CARINJENJE 45,00 #UVOZNIK#  F"),
                                    QStringLiteral("PRIJEVOZ 523,50 #UVOZNIK# UGO-SAVA F")}));
    EXPECT_TRUE(sink.entries().isEmpty()) << sink.texts().join(u'|').toStdString();

    // before the rate list: priced 0 and told once
    header().setValue(u"datum_izrade", Value(QDate(2024, 2, 28)));
    // The lines of the first run are still in the grid, so the box asks once more; that question
    // is the first of the two entries counted below.
    sink.answer = 6;
    type(scheme, QStringLiteral("UVOZ-1"));
    EXPECT_EQ(lines().value(1), QStringLiteral("PRIJEVOZ 0,00 #UVOZNIK# UGO-SAVA F"));
    ASSERT_EQ(sink.entries().size(), 2) << "the question, then the one message";
    EXPECT_TRUE(sink.entries()[1].text.contains(u"USD"));
}

} // namespace shiptest
