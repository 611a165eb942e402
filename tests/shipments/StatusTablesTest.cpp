/*
 * Checks two lookup tables keyed by short codes: the look of a list row by its shipment status,
 * and which status changes follow a printout, by form set and list. A status lookup falls back to
 * the blank style, whereas a printout lookup returns null when the form set has no such list.
 * Small predicates then decide from the current status whether a header or an item really moves to
 * the printed status.
 */
#include "shipments/ShipmentCodes.h"
#include "shipments/ShipmentListStyle.h"
#include "shipments/StatusAfterPrint.h"

#include <gtest/gtest.h>

using namespace shipments;

TEST(ShipmentStatus, ListStylesByStatus)
{
    struct Case {
        const char* status;
        bool bold, struck;
        QColor text, back;
    };
    const QColor black(0, 0, 0), white(255, 255, 255);
    const Case cases[] = {
        {"", false, false, black, white},
        {"010", true, false, black, white},
        {"020", true, false, black, QColor(255, 255, 128)},
        {"030", true, false, QColor(128, 64, 0), white},
        {"040", true, false, QColor(0, 128, 128), white},
        {"050", false, false, QColor(0, 0, 128), white},
        {"CAN", false, true, black, white},
        {"ERR", false, false, black, QColor(255, 128, 128)},
        {"060", false, false, black, white},   // any other value as a blank one
        {"   ", false, false, black, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // `of` returns a style for any text, so a caller needs no null check. "060" and three
        // blanks both get the style of the empty status.
        const ShipmentListStyle& s = ShipmentListStyle::of(QString::fromLatin1(c.status));
        EXPECT_EQ(s.bold, c.bold);
        EXPECT_EQ(s.struck, c.struck);
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(s.background, c.back);
    }
    // Eight is the number of listed statuses, the empty one included; the fallback cases add no
    // row.
    EXPECT_EQ(ShipmentListStyle::table().size(), 8u);
}

TEST(ShipmentStatus, MovesAfterPrinting)
{
    using S = StatusAfterPrint;
    struct Case {
        const char* formSet;
        S::List list;
        S::HeaderMove header;
        S::ItemsMove items;
    };
    // A header list moves headers that are blank or "010", with items found by the link of its
    // direction. Elsewhere just a blank header moves, together with the current item.
    const Case cases[] = {
        {"zbpos_z", S::List::Browse, S::HeaderMove::BlankOr010, S::ItemsMove::ByReceivedLink},
        {"izbpos_z", S::List::Browse, S::HeaderMove::BlankOr010, S::ItemsMove::ByDispatchLink},
        {"zbpos_z", S::List::Browse1, S::HeaderMove::Blank, S::ItemsMove::Current},
        {"izbpos_z", S::List::Browse1, S::HeaderMove::Blank, S::ItemsMove::Current},
        {"pojpos_z", S::List::Browse, S::HeaderMove::Blank, S::ItemsMove::Current},
        {"ipojpos_z", S::List::Browse, S::HeaderMove::Blank, S::ItemsMove::Current},
        {"posiljke", S::List::Browse, S::HeaderMove::Blank, S::ItemsMove::Current},
        {"awbpos_z", S::List::Browse, S::HeaderMove::Blank, S::ItemsMove::Current},
        {"iawbpos_z", S::List::Browse, S::HeaderMove::Blank, S::ItemsMove::Current},
        {"awbposiljke", S::List::Browse, S::HeaderMove::Blank, S::ItemsMove::Current},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formSet);
        const S* m = S::of(QString::fromLatin1(c.formSet), c.list);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->header, c.header);
        EXPECT_EQ(m->items, c.items);
    }
    EXPECT_EQ(S::of(u"pojpos_z", S::List::Browse1), nullptr) << "only the consolidated form sets have an item list";
    EXPECT_EQ(S::table().size(), 10u);

    // F2 on the received header list: header "010" and items blank, "010", "030"
    const S& headerList = *S::of(u"zbpos_z", S::List::Browse);
    EXPECT_TRUE(headerList.headerMoves("010"));
    QStringList after;
    // This applies the move as a caller would: a status that may move becomes Printed, "020", and
    // any other is kept. The blank and "010" items change, while "030" is already further on.
    for (const char* item : {"", "010", "030"})
        after << (S::itemMoves(QString::fromLatin1(item)) ? S::Printed : QString::fromLatin1(item));
    EXPECT_EQ(after, QStringList({"020", "020", "030"}));
    // the item list leaves a "010" header alone
    const S& itemList = *S::of(u"zbpos_z", S::List::Browse1);
    EXPECT_FALSE(itemList.headerMoves("010"));
    EXPECT_TRUE(itemList.headerMoves("   "));
    // No later status moves, so printing again never sets a shipment back to "020".
    for (const char* stays : {"020", "030", "040", "050", "CAN", "ERR"}) {
        EXPECT_FALSE(headerList.headerMoves(QString::fromLatin1(stays))) << stays;
        EXPECT_FALSE(S::itemMoves(QString::fromLatin1(stays))) << stays;
    }
}
