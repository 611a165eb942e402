/*
 * Checks how a header's running totals follow one item being saved or deleted, and how a stored
 * row is matched to its header. A table of cases drives apply, which takes the item's earlier
 * contribution out of the four sums and, on a save, adds what the item holds now. The item count
 * is not adjusted that way but set from the number of other items. The second test goes through
 * records instead: it reads a header and an item, applies a save and writes the result back.
 */
#include "shipments/ConsolidatedTotals.h"

#include <gtest/gtest.h>

using namespace shipments;
using platform::Decimal;
using platform::Record;
using platform::Value;
using T = ConsolidatedTotals;

namespace {

// Values start as text so that 20.50 does not pass through a binary double. The parse result is
// dereferenced unchecked, so pass only literals that parse.
Decimal dec(const char* s)
{
    return *Decimal::parse(QString::fromLatin1(s));
}

T::Header header(const char* gross, int packages, const char* skl, int sklKol, int count)
{
    return {dec(gross), Decimal(packages), dec(skl), Decimal(sklKol), Decimal(count)};
}

T::Item item(const char* gross, int packages, const char* skl, int sklKol)
{
    return {dec(gross), Decimal(packages), dec(skl), Decimal(sklKol)};
}

} // namespace

TEST(ConsolidatedTotals, SavesAndDeletes)
{
    struct Case {
        const char* what;
        T::Header stored;
        // What the item already contributed to the stored header; with nullopt nothing is taken
        // out.
        std::optional<T::Item> storedItem;
        T::Item now;
        T::Change change;
        // Items under the header besides this one. A save gives others + 1 and a delete gives
        // others, whatever count was stored: 10 becomes 5 with four others.
        qint64 others;
        T::Header want;
    };
    // In the changed row the gross goes 120.50 - 20.50 + 10 = 110 and sklbrutto 120.50 - 20.50 + 8
    // = 108. A typed base survives because only the item's difference is applied: 50 + 3 = 53.
    const Case cases[] = {
        {"a new item", header("100", 4, "100", 4, 2), std::nullopt, item("20.50", 3, "20.50", 3), T::Change::Save, 2,
         header("120.50", 7, "120.50", 7, 3)},
        {"saved again unchanged", header("120.50", 7, "120.50", 7, 3), item("20.50", 3, "20.50", 3),
         item("20.50", 3, "20.50", 3), T::Change::Save, 2, header("120.50", 7, "120.50", 7, 3)},
        {"its gross changed", header("120.50", 7, "120.50", 7, 3), item("20.50", 3, "20.50", 3),
         item("10", 3, "8", 1), T::Change::Save, 2, header("110", 7, "108", 5, 3)},
        {"a header stored without totals", header("0", 0, "0", 0, 0), std::nullopt, item("20.50", 3, "0", 0),
         T::Change::Save, 0, header("20.50", 3, "0", 0, 1)},
        {"a typed base", header("0", 50, "0", 0, 0), std::nullopt, item("0", 3, "0", 0), T::Change::Save, 0,
         header("0", 53, "0", 0, 1)},
        {"a typed count holds only until the recount", header("0", 0, "0", 0, 10), std::nullopt, item("1", 1, "1", 1),
         T::Change::Save, 4, header("1", 1, "1", 1, 5)},
        {"a delete of one of three", header("120.50", 7, "100", 6, 3), item("20.50", 3, "0", 2), item("0", 0, "0", 0),
         T::Change::Delete, 2, header("100", 4, "100", 4, 2)},
        {"the delete reads no new values", header("20", 2, "20", 2, 1), item("20", 2, "20", 2), item("99", 9, "99", 9),
         T::Change::Delete, 0, header("0", 0, "0", 0, 0)},
        {"a delete of a row never counted", header("10", 1, "10", 1, 1), std::nullopt, item("5", 1, "5", 1),
         T::Change::Delete, 1, header("10", 1, "10", 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const T::Header got = T::apply(c.stored, c.storedItem, c.now, c.change, c.others);
        EXPECT_EQ(got.pristiglo_brutto, c.want.pristiglo_brutto);
        EXPECT_EQ(got.pristiglo_koleta, c.want.pristiglo_koleta);
        EXPECT_EQ(got.sklbrutto, c.want.sklbrutto);
        EXPECT_EQ(got.sklbrkol, c.want.sklbrkol);
        EXPECT_EQ(got.pristiglo_posiljki, c.want.pristiglo_posiljki);
    }
}

TEST(ConsolidatedTotals, RowsAndBothLinks)
{
    EXPECT_EQ(T::linkField("ULAZ"), QStringLiteral("uq_iduzbpos"));
    EXPECT_EQ(T::linkField("IZLAZ     "), QStringLiteral("uq_idizbpos"));

    // One row hangs under two headers, H1 by one link and H2 by the other, so a match needs the
    // right id in the right link. Trailing blanks in the stored id do not count.
    Record stored;
    stored.add("uq_iduzbpos", Value("H1        "));
    stored.add("uq_idizbpos", Value("H2"));
    stored.add("brutto", Value(dec("12.5")));
    stored.add("brkoleta", Value(2));
    stored.add("sklbrutto", Value());   // null reads as 0
    stored.add("sklbrkol", Value(1));
    auto received = T::storedUnder(stored, "H1", "ULAZ");
    ASSERT_TRUE(received);
    EXPECT_EQ(received->brutto, dec("12.5"));
    EXPECT_EQ(received->sklbrutto, Decimal(0));
    EXPECT_TRUE(T::storedUnder(stored, "H2", "IZLAZ"));
    EXPECT_FALSE(T::storedUnder(stored, "H2", "ULAZ")) << "stored under another header by the received link";
    EXPECT_FALSE(T::storedUnder(stored, "H3", "IZLAZ"));
    EXPECT_FALSE(T::storedUnder(Record(), "", "ULAZ"));

    // The gross starts as null and the count field is absent. Null sums as 0, giving 12.5, and the
    // write has to leave a count of 0 + 1 = 1.
    Record h;
    h.add("uq_id", Value("H1"));
    h.add("pristiglo_brutto", Value());
    T::write(T::apply(T::headerOf(h), std::nullopt, T::itemOf(stored), T::Change::Save, 0), h);
    EXPECT_EQ(h.get(u"pristiglo_brutto"), Value(dec("12.5")));
    EXPECT_EQ(h.get(u"pristiglo_posiljki"), Value(Decimal(1)));
}
