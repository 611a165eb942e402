/*
 * Checks how scheme rows holding three parallel triples of kind, account and side are flattened
 * into single posting slots, and how those slots are found again by scheme code. Rows go into the
 * constructor, and the tests read back the whole list, the slots of one scheme, or the first
 * account of a kind. Trailing blanks are dropped before slots are compared, while letter case
 * counts.
 */
#include "interchange/posting/PostingSlots.h"

#include <gtest/gtest.h>

using interchange::PostingSchemeRow;
using interchange::PostingSlot;
using interchange::PostingSlots;

namespace {

// Joins the four fields with slashes so that an empty one stays visible: a slot with nothing but
// an account reads A//999/.
QStringList shown(const QList<PostingSlot>& slots)
{
    QStringList out;
    for (const PostingSlot& s : slots)
        out << s.idScheme + u'/' + s.kind + u'/' + s.account + u'/' + s.side;
    return out;
}

} // namespace

TEST(PostingSlotsTest, RowsInOrderSlotsOneToThreeRepeatsDropped)
{
    // Five of the twelve slots remain. Slot 1 of the third row is dropped as a repeat of the first
    // row's "750 ", so repeats are found across rows and after trimming; slot 2 stays because its
    // side is D instead of P.
    const PostingSlots slots({
        {"A ", {"IZNBP", "IZNUK", "IZNBP"}, {"750 ", "120", "750"}, {"P", "D", "P"}},  // slot 3 repeats slot 1
        {"B", {"", "", ""}, {"", "", ""}, {"", "", ""}},                                // nothing in it
        {"A", {"IZNBP", "IZNBP", ""}, {"750", "750", "999"}, {"P", "D", ""}},         // repeat, side only, account only
        {"C", {"IZNPOR", "", ""}, {"", "", ""}, {"", "", ""}},                          // kind with a blank account
    });
    EXPECT_EQ(shown(slots.all()), QStringList({"A/IZNBP/750/P", "A/IZNUK/120/D", "A/IZNBP/750/D", "A//999/",
                                                "C/IZNPOR//"}));
    EXPECT_EQ(shown(slots.ofScheme(QStringLiteral("A  "))),
              QStringList({"A/IZNBP/750/P", "A/IZNUK/120/D", "A/IZNBP/750/D", "A//999/"}));
    EXPECT_TRUE(slots.ofScheme(QStringLiteral("B")).isEmpty());
    EXPECT_TRUE(slots.ofScheme(QStringLiteral("a")).isEmpty());  // exact key
    EXPECT_TRUE(slots.ofScheme(QString()).isEmpty());
}

TEST(PostingSlotsTest, FirstAccountOfAKindInViewOrder)
{
    const PostingSlots slots({
        {"X", {"IZNUK", "IZNBP", "IZNBP"}, {"120", "751", "752"}, {"D", "P", "P"}},
        {"X", {"IZNBP", "", ""}, {"753", "", ""}, {"P", "", ""}},   // a second row under one code
        {"Y", {"IZNPOR", "", ""}, {"240", "", ""}, {"P", "", ""}},
        {"", {"IZNBP", "", ""}, {"111", "", ""}, {"P", "", ""}},    // a row without code
    });
    // 751 stands in slot 2 of the first X row and so wins over 752 in slot 3 and 753 in the second
    // X row.
    EXPECT_EQ(slots.firstAccount(QStringLiteral("X"), u"IZNBP"), QStringLiteral("751"));
    EXPECT_EQ(slots.firstAccount(QStringLiteral("X"), u"IZNUK"), QStringLiteral("120"));
    EXPECT_EQ(slots.firstAccount(QStringLiteral("Y"), u"IZNBP"), QString());
    EXPECT_EQ(slots.firstAccount(QStringLiteral("NONE"), u"IZNBP"), QString());
    EXPECT_EQ(slots.firstAccount(QString(), u"IZNBP"), QString());  // an empty code names no scheme
}
