/*
 * Checks three stateless helpers with plain values and in-memory records, so no database or form
 * is needed. The form-set table comes first because the stamp tests look their sets up there and
 * pass them on to be written into a row. The numbering tests are independent of it: they build
 * lists of marks already in use and ask for the next one. Most checks run over tables of cases,
 * with a trace naming the failing row.
 */
#include "shipments/ShipmentCodes.h"
#include "shipments/ShipmentNumbering.h"
#include "shipments/ShipmentStamp.h"

#include <gtest/gtest.h>

using namespace shipments;
using platform::Record;
using platform::Value;

TEST(ShipmentCodes, CodesStatusesAndThePaddedComparison)
{
    // Trailing blanks are ignored, as codes may arrive padded to a field's width, but an extra
    // letter makes the code unknown, which gives 0 and not an error.
    EXPECT_EQ(ShipmentCodes::signOf("ULAZ      "), 1);
    EXPECT_EQ(ShipmentCodes::signOf("IZLAZ"), -1);
    EXPECT_EQ(ShipmentCodes::signOf("ULAZX"), 0);

    // The whole list is compared, so order counts too: the blank status comes first and the two
    // letter codes last.
    QStringList dialog;
    for (const auto& s : ShipmentCodes::statuses())
        dialog << QString::fromLatin1(s.code);
    EXPECT_EQ(dialog, QStringList({"", "010", "020", "030", "040", "050", "CAN", "ERR"}));
    EXPECT_EQ(ShipmentCodes::statusCaption("020"), QStringLiteral("Otpremnik obaviješten"));
    EXPECT_EQ(ShipmentCodes::statusCaption("050"), QStringLiteral("Pošiljka dostavljena"));
    // A status of blanks only equals the empty code in the list, so a row without a status is
    // still valid.
    EXPECT_TRUE(ShipmentCodes::isStatus("   "));
    EXPECT_FALSE(ShipmentCodes::isStatus("060"));

    struct Case {
        const char* stored;
        const char* code;
        bool same;
    };
    // Only trailing blanks may differ. "ZBPOS     " matches "ZBPOS", while "ZBPO" and "ZBPOSX" do
    // not, so a comparison by prefix in either direction would fail here.
    for (const Case& c : {Case{"ZBPOS", "ZBPOS", true}, Case{"ZBPOS     ", "ZBPOS", true},
                          Case{"ZBPOSX    ", "ZBPOS", false}, Case{"ZBPO", "ZBPOS", false},
                          Case{"", "ZBPOS", false}, Case{"ULAZ", "ULAZ", true}, Case{"IZLAZ", "ULAZ", false}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ShipmentCodes::sameCode(QString::fromLatin1(c.stored), QString::fromLatin1(c.code)), c.same);
    }
}

TEST(ShipmentCodes, TheEightFormSets)
{
    ASSERT_EQ(ShipmentCodes::formSets().size(), 8u);
    const auto* z = ShipmentCodes::formSet(u"zbpos_z");
    // A fatal check, since the lines below dereference the pointer.
    ASSERT_TRUE(z);
    EXPECT_STREQ(z->id, "frmsetzbpos_z");
    // The lookup ignores case and takes the name with or without "frmset"; both spellings must
    // give the same entry, not a copy.
    EXPECT_EQ(ShipmentCodes::formSet(u"FRMSETZBPOS_Z"), z);
    // Captions hold letters outside ASCII and are read as UTF-8, unlike the codes, which are read
    // as Latin-1.
    EXPECT_EQ(QString::fromUtf8(z->caption), QStringLiteral("Primljene zbirne pošiljke"));
    // The blank before each closing quote belongs to the expected text.
    EXPECT_EQ(z->masterCondition(), QStringLiteral("ITEM_ID = 'ZBPOS ' AND OPER_ID = 'ULAZ '"));
    EXPECT_EQ(z->printIdList(), QStringList({"ZBIROBAVPRIS", "ZBIRPOPISZAISTOVAR", "ZBIRPTVDOK"}));
    EXPECT_EQ(z->itemPrintIdList(), QStringList({"POJEDOBAVPRIS", "POJEDPTVDOK"}));
    EXPECT_STREQ(z->ruleCondition, "UQ_IDUZBPOS=ZBPOS_Z.UQ_ID");
    EXPECT_STREQ(z->ruleFlags, "MUDR");

    // The lookup name and the id are separate columns because they can differ: "pojpos_z" finds
    // the set whose id is "pojpos_ul".
    struct Case {
        const char* name;
        const char* id;
        const char* itemId;
        int sign;
        const char* master;
        const char* condition;
        const char* flags;
        bool browser;
    };
    const Case cases[] = {
        {"izbpos_z", "izbpos_z", "ZBPOS", -1, "ZBPOS_Z", "ITEM_ID = 'ZBPOS ' AND OPER_ID = 'IZLAZ '", "MUDR", false},
        {"pojpos_z", "pojpos_ul", "POJPOS", 1, "POJPOS_Z", "ITEM_ID = 'POJPOS ' AND OPER_ID = 'ULAZ '", "MUDAR", false},
        {"posiljke", "posiljke", "POJPOS", 1, "POJPOS_Z", "", "MUAR", true},
        {"ipojpos_z", "pojpos_iz", "POJPOS", -1, "POJPOS_Z", "ITEM_ID = 'POJPOS ' AND OPER_ID = 'IZLAZ '", "MUDAR", false},
        {"awbpos_z", "awbpos_uv", "AWBPOS", 1, "POJPOS_Z", "ITEM_ID = 'AWBPOS ' AND OPER_ID = 'ULAZ '", "MUDAR", false},
        {"iawbpos_z", "awbpos_iz", "AWBPOS", -1, "POJPOS_Z", "ITEM_ID = 'AWBPOS ' AND OPER_ID = 'IZLAZ '", "MUDAR", false},
        {"awbposiljke", "awbposiljke", "AWBPOS", 1, "POJPOS_Z", "ITEM_ID = 'AWBPOS '", "MUAR", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* fs = ShipmentCodes::formSet(QString::fromLatin1(c.name));
        ASSERT_TRUE(fs);
        EXPECT_STREQ(fs->id, c.id);
        EXPECT_STREQ(fs->itemId, c.itemId);
        EXPECT_EQ(fs->operSign, c.sign);
        // The sign is held beside the direction code, so this catches an entry whose two values
        // disagree. It covers the browsers as well, which carry a direction although their
        // conditions do not filter by it.
        EXPECT_EQ(ShipmentCodes::signOf(QString::fromLatin1(fs->operId)), c.sign);
        EXPECT_STREQ(fs->master, c.master);
        EXPECT_EQ(fs->masterCondition(), QString::fromLatin1(c.condition));
        EXPECT_STREQ(fs->ruleFlags, c.flags);
        EXPECT_EQ(fs->browser, c.browser);
        EXPECT_FALSE(fs->printIdList().isEmpty());
        // Item prints exist exactly for the consolidated family; a set of another family with such
        // a list fails, and so does a consolidated one without it.
        EXPECT_EQ(fs->itemPrintIdList().isEmpty(), fs->family != ShipmentFamily::Consolidated);
    }
    EXPECT_EQ(ShipmentCodes::formSet(u"ipojpos_z")->printIdList(), QStringList({"POJEDOTPREMNICA"}));
    EXPECT_EQ(ShipmentCodes::formSet(u"nema"), nullptr);
}

TEST(ShipmentStamp, KindDirectionSignAndTheFirstStatus)
{
    struct Case {
        const char* formSet;
        const char* status;
        const char* kind;
        const char* direction;
        int sign;
        const char* saved;
    };
    const Case cases[] = {
        {"frmsetzbpos_z", "", "ZBPOS", "ULAZ", 1, "010"},
        {"frmsetzbpos_z", "   ", "ZBPOS", "ULAZ", 1, "010"},
        {"izbpos_z", "030", "ZBPOS", "IZLAZ", -1, "030"},
        {"pojpos_iz", "ERR", "POJPOS", "IZLAZ", -1, "ERR"},
        {"awbpos_uv", "", "AWBPOS", "ULAZ", 1, "010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formSet) + " '" + c.status + "'");
        // The row starts with a fixed kind, no direction and sign 0, so the stamp has to overwrite
        // what is there and not merely fill blanks.
        Record row;
        row.add("item_id", Value("POJPOS"));
        row.add("oper_id", Value(""));
        row.add("oper_sign", Value(0));
        row.add("logstatcode", Value(QString::fromLatin1(c.status)));
        ASSERT_TRUE(ShipmentStamp::stamp(*ShipmentCodes::formSet(QString::fromLatin1(c.formSet)), row));
        EXPECT_EQ(row.get(u"item_id"), Value(QString::fromLatin1(c.kind)));
        EXPECT_EQ(row.get(u"oper_id"), Value(QString::fromLatin1(c.direction)));
        EXPECT_EQ(row.get(u"oper_sign"), Value(c.sign));
        // Only an empty or blank status becomes "010"; one already set, such as "030" or "ERR", is
        // kept.
        EXPECT_EQ(row.get(u"logstatcode"), Value(QString::fromLatin1(c.saved)));
    }
    // the browsers stamp nothing
    for (const char* browser : {"posiljke", "awbposiljke"}) {
        // The kind differs from that of both browsers and the status is blank, so either value
        // would change if a stamp were applied.
        Record row;
        row.add("item_id", Value("ZBPOS"));
        row.add("logstatcode", Value(""));
        EXPECT_FALSE(ShipmentStamp::stamp(*ShipmentCodes::formSet(QString::fromLatin1(browser)), row));
        EXPECT_EQ(row.get(u"item_id"), Value("ZBPOS"));
        EXPECT_EQ(row.get(u"logstatcode"), Value(""));
    }
}

TEST(ShipmentNumbering, NextMarkFollowsTheHighestNumberInUse)
{
    // Builds used marks through markOf, so they have the same number padding as the marks that
    // next returns.
    auto marks = [](const char* position, std::initializer_list<int> numbers) {
        QStringList m;
        for (int n : numbers)
            m << ShipmentNumbering::markOf(QString::fromLatin1(position), n);
        return m;
    };
    QStringList ninetyNine;
    for (int i = 1; i <= 99; ++i)
        ninetyNine << ShipmentNumbering::markOf("RI-2024", i);
    // The next number is one above the larger of the count and the highest number used for that
    // position. With marks 1 and 3 and count 2 it is 4, so a gap is not refilled; with marks 1 and
    // 2 and count 10 it is 11. A mark is the position, a slash and the number padded to two
    // places, at most 20 characters: 17 + 1 + 2 fits, but 18 characters, or 17 with number 100,
    // make 21 and are refused.
    struct Case {
        const char* what;
        QString position;
        qint64 count;
        QStringList used;
        const char* mark;   // nullptr: refused
    };
    const QList<Case> cases = {
        {"no single shipments", "RI-2024", 0, {}, "RI-2024/ 1"},
        {"position trimmed", "  RI-2024   ", 0, {}, "RI-2024/ 1"},
        {"after a delete of / 2", "RI-2024", 2, marks("RI-2024", {1, 3}), "RI-2024/ 4"},
        {"all deleted, count 0", "RI-2024", 0, {}, "RI-2024/ 1"},
        {"a typed count raises it", "RI-2024", 10, marks("RI-2024", {1, 2}), "RI-2024/11"},
        {"pending marks count", "RI-2024", 1, QStringList{"RI-2024/ 1", "RI-2024/ 2  "}, "RI-2024/ 3"},
        {"marks of another position or typed by hand", "RI-2024", 1,
         QStringList{"RI-2023/ 9", "RI-2024/A", "RI-2024/", "RI-20241/ 7", "X"}, "RI-2024/ 2"},
        {"99 rows", "RI-2024", 99, ninetyNine, "RI-2024/100"},
        {"beyond 99 in full", "RI-2024", 120, {}, "RI-2024/121"},
        {"17 characters", "ABCDEFGHIJKLMNOPQ", 0, {}, "ABCDEFGHIJKLMNOPQ/ 1"},
        {"18 characters", "ABCDEFGHIJKLMNOPQR", 0, {}, nullptr},
        {"17 characters past 99", "ABCDEFGHIJKLMNOPQ", 99, {}, nullptr},
        {"empty position", "", 0, {}, "/ 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = ShipmentNumbering::next(c.position, c.count, c.used);
        if (c.mark) {
            EXPECT_TRUE(r.ok()) << r.error.toStdString();
            EXPECT_EQ(r.mark, QString::fromLatin1(c.mark));
            EXPECT_LE(r.mark.size(), ShipmentNumbering::MarkWidth);
        } else {
            // A refusal must leave the mark empty, so that no shortened mark, which could repeat
            // an existing one, is handed out.
            EXPECT_FALSE(r.ok());
            EXPECT_TRUE(r.mark.isEmpty());
            EXPECT_TRUE(r.error.contains(QStringLiteral("20"))) << "the message names the limit";
        }
    }
    EXPECT_EQ(ShipmentNumbering::numberOf("RI-2024/ 7", "RI-2024"), 7);
    // A mark with the right position but no readable number gives no value instead of 0, which is
    // how such marks stay out of the highest number.
    EXPECT_EQ(ShipmentNumbering::numberOf("RI-2024/**", "RI-2024"), std::nullopt);
}
