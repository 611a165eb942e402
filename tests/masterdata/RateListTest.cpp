/*
 * Checks currency conversion over a rate list, the choice of a list for a date, and the test a
 * rate row must pass at save. Everything is built from literals, so no database is involved.
 * Conversions run through the list currency, which counts as rate 1 per unit 1. A missing rate
 * shows differently by method: calcvalue() gives 0, findrate() gives nothing, and the rate getters
 * fall back to 1.
 */
#include "masterdata/RateList.h"

#include "tests/masterdata/MasterDataFixture.h"

using masterdata::Currency;
using masterdata::RateList;
using masterdata::RateListHeader;
using masterdata::RateRow;
using mdtest::dec;
using platform::Decimal;

namespace {

// Numeric code first, then letter code. Either may be empty, and a currency is then found by the
// other.
const Currency Kuna{"191", "HRK"};
const Currency Euro{"978", "EUR"};

// A kuna list: EUR 7,5 per unit, USD 6, CHF 6,5 per 100 units, and rows no
// converter may use.
RateList kunaList()
{
    // The order is codes, unit, rate. GBP has rate 0 and JPY unit 0, so both count as having no
    // rate. The second USD row at 99 shows that the first one, at 6, wins.
    return RateList(Kuna, {{"978", "EUR", dec("1"), dec("7.5")},
                           {"840", "USD", dec("1"), dec("6")},
                           {"756", "CHF", dec("100"), dec("6.5")},
                           {"826", "GBP", dec("1"), dec("0")},
                           {"392", "JPY", dec("0"), dec("5.7")},
                           {"840", "USD", dec("1"), dec("99")}});
}

} // namespace

// An amount is multiplied by rate / unit on the way into the list currency and divided by it on
// the way out. 100 CHF at 6.5 per 100 give 6.5 HRK; 100 USD make 600 HRK, and 600 / 7.5 gives 80
// EUR.
TEST(RateList, ConversionsAndRates)
{
    struct Case {
        const char* name;
        const char* amount;
        Currency from;
        Currency to;
        const char* value;
    };
    const RateList list = kunaList();
    // Converting across needs both rates: if either is missing the result is 0, not a
    // half-converted amount. With one numeric code empty, 123.45 EUR go to 925.875 HRK and back,
    // so the result must return without a rounding loss.
    const QList<Case> cases = {
        {"foreign into the list currency", "100", Euro, Kuna, "750"},
        {"the list currency into foreign", "750", Kuna, Euro, "100"},
        {"by the letter code alone", "750", {"", "HRK"}, {"", "EUR"}, "100"},
        {"by the numeric code alone", "100", {"978", ""}, {"191", ""}, "750"},
        {"a rate per 100 units", "100", {"756", "CHF"}, Kuna, "6.5"},
        {"across the list currency", "100", {"840", "USD"}, Euro, "80"},
        {"the same currency", "123.45", Euro, Euro, "123.45"},
        {"one numeric code empty: across, back unchanged", "123.45", {"", "EUR"}, Euro, "123.45"},
        {"the list currency named twice apart is rate 1", "250", {"", "HRK"}, {"191", "HRK"}, "250"},
        {"cross with the output rate missing", "100", Euro, {"036", "AUD"}, "0"},
        {"cross with the input rate missing", "100", {"036", "AUD"}, Euro, "0"},
        {"a rate of 0 is no rate", "100", {"826", "GBP"}, Kuna, "0"},
        {"a unit of 0 is no rate", "100", {"392", "JPY"}, Kuna, "0"},
        {"the first stored rate counts", "1", {"840", "USD"}, Kuna, "6"},
        {"an empty currency is none", "100", {"", ""}, Kuna, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decimal v = list.calcvalue(dec(c.amount), c.from, c.to);
        EXPECT_EQ(v, dec(c.value)) << v.toString().toStdString();
    }

    // without an active list nothing converts, not even a currency into itself
    const RateList none;
    EXPECT_FALSE(none.isActive());
    EXPECT_EQ(none.calcvalue(dec("100"), Euro, Euro), dec("0"));
    // The getter answers 1 even with no list, so 1 alone does not prove that a rate exists;
    // findrate() tells the two apart.
    EXPECT_EQ(none.getnormexchgrate(Euro), dec("1"));
    EXPECT_FALSE(none.findrate(Kuna));

    struct RateCase {
        Currency c;
        std::optional<std::pair<const char*, const char*>> rate;   // stecaj, jedinica
        const char* norm;
    };
    // The normalised rate is the rate for one unit: 6.5 per 100 becomes 0.065. Unusable and
    // unknown currencies behave alike, with nothing found and 1 as the fallback.
    const QList<RateCase> rates = {
        {Kuna, {{"1", "1"}}, "1"},
        {{"", "HRK"}, {{"1", "1"}}, "1"},
        {Euro, {{"7.5", "1"}}, "7.5"},
        {{"756", ""}, {{"6.5", "100"}}, "0.065"},
        {{"826", "GBP"}, std::nullopt, "1"},
        {{"392", "JPY"}, std::nullopt, "1"},
        {{"036", "AUD"}, std::nullopt, "1"},
    };
    for (const RateCase& r : rates) {
        SCOPED_TRACE((r.c.nid + u'/' + r.c.cid).toStdString());
        const auto found = list.findrate(r.c);
        // Must stop on a mismatch, since the expected rate is dereferenced below whenever one was
        // found.
        ASSERT_EQ(found.has_value(), r.rate.has_value());
        if (found) {
            EXPECT_EQ(found->stecaj, dec(r.rate->first));
            EXPECT_EQ(found->jedinica, dec(r.rate->second));
        }
        EXPECT_EQ(list.getnormexchgrate(r.c), dec(r.norm));
        // Rate and unit come back as stored, not divided: CHF gives 6.5 and 100. A caller using
        // the rate alone would be wrong a hundredfold.
        EXPECT_EQ(list.getexchgrate(r.c), found ? found->stecaj : dec("1"));
        EXPECT_EQ(list.getexchgunit(r.c), found ? found->jedinica : dec("1"));
    }
}

// Takes the latest list dated no later than the day asked for; among lists of the same date the
// first stored wins. The result is an index into the lists passed in, or nothing.
TEST(RateList, TheNewestListOnOrBeforeTheDate)
{
    // L4's bank starts with HNB, so a prefix match would wrongly pick it on 4 March in place of
    // L1. L5 has no date and must not be chosen, even when the date asked for is empty too.
    const QList<RateListHeader> lists = {
        {"L1", "HNB", "40", QDate(2023, 3, 1), "191", "HRK"},
        {"L2", "HNB", "42", QDate(2023, 3, 5), "191", "HRK"},
        {"L3", "PBZ", "7", QDate(2023, 3, 5), "191", "HRK"},
        {"L4", "HNBX", "1", QDate(2023, 3, 4), "191", "HRK"},
        {"L5", "HNB", "0", QDate(), "191", "HRK"},
    };
    struct Case {
        const char* name;
        QDate datum;
        const char* bank;
        const char* chosen;   // "" none
    };
    const QList<Case> cases = {
        {"4 March: the list of 1 March", QDate(2023, 3, 4), "HNB", "L1"},
        {"on the list's own date", QDate(2023, 3, 5), "HNB", "L2"},
        {"28 February: none", QDate(2023, 2, 28), "HNB", ""},
        {"any bank: the first stored of the newest date", QDate(2023, 3, 9), "", "L2"},
        {"any bank on 4 March", QDate(2023, 3, 4), "", "L4"},
        {"a bank is matched whole", QDate(2023, 3, 4), "HN", ""},
        {"the other bank", QDate(2023, 3, 31), "PBZ", "L3"},
        {"blanks around the bank", QDate(2023, 3, 31), " HNB ", "L2"},
        {"no date: none", QDate(), "HNB", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto i = RateList::chooseList(lists, c.datum, QString::fromLatin1(c.bank));
        EXPECT_EQ(i ? lists[*i].uq_id : QString(), QString::fromLatin1(c.chosen));
    }
}

// An empty text means the row is accepted. The unit comes first, then the rate, and both must be
// above 0; a rate as small as 0.00000001 still passes.
TEST(RateList, BadRateRowsAreRefusedAtSave)
{
    EXPECT_TRUE(RateList::rateRowError(dec("1"), dec("7.5")).isEmpty());
    EXPECT_TRUE(RateList::rateRowError(dec("100"), dec("0.00000001")).isEmpty());
    EXPECT_FALSE(RateList::rateRowError(dec("0"), dec("7.5")).isEmpty());
    EXPECT_FALSE(RateList::rateRowError(dec("1"), dec("0")).isEmpty());
    EXPECT_FALSE(RateList::rateRowError(dec("1"), dec("-7.5")).isEmpty());
}
