/*
 * Checks ReportSelection::parse, which turns a FOR/WHILE text and a scope text into two
 * conditions, a scope kind and a count. One table holds pairs that must parse, the other pairs
 * that must be refused with a Croatian message. Each row runs under a trace naming both inputs, so
 * a failure points to its row.
 */
#include "platform/report/ReportSelection.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ReportSelectionTest, SplitsForAndWhileAndReadsTheScope)
{
    using S = ReportSelection::Scope;
    // The keywords work in either order and any letter case: "While b For a" gives a as
    // forCondition and b as whileCondition. Inside quotes, square brackets or a longer name such
    // as forma they stay part of the condition.
    struct Case {
        const char* forWhile;
        const char* scope;
        const char* forCondition;
        const char* whileCondition;
        S kind;
        qint64 count;
    } cases[] = {
        {"", "", "", "", S::Default, 0},
        {"FOR UQ_IDUZBPOS=ZBPOS_Z.UQ_ID", "", "UQ_IDUZBPOS=ZBPOS_Z.UQ_ID", "", S::Default, 0},
        {"  for a=1 while b=2 ", "next 1", "a=1", "b=2", S::Next, 1},
        {"While b For a", "Rest", "a", "b", S::Rest, 0},
        {"FOR naziv='WHILE x' AND [for]=\"while\"", "ALL", "naziv='WHILE x' AND [for]=\"while\"", "", S::All, 0},
        {"FOR forma=1 AND zbpos_z.while_x=2", "", "forma=1 AND zbpos_z.while_x=2", "", S::Default, 0},
        {"WHILE iznos>0", "RECORD 12", "", "iznos>0", S::Record, 12},
        {"", "  NEXT   5 ", "", "", S::Next, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.forWhile) + " / " + k.scope);
        QString err;
        auto s = ReportSelection::parse(QString::fromUtf8(k.forWhile), QString::fromUtf8(k.scope), &err);
        // A row that does not parse ends the test here, because s is dereferenced below.
        ASSERT_TRUE(s) << err.toStdString();
        EXPECT_EQ(s->forCondition, QString::fromUtf8(k.forCondition));
        EXPECT_EQ(s->whileCondition, QString::fromUtf8(k.whileCondition));
        EXPECT_EQ(s->scope, k.kind);
        EXPECT_EQ(s->count, k.count);
        EXPECT_EQ(s->fromPage, 1);
    }
}

TEST(ReportSelectionTest, RefusesWhatIsNotACondition)
{
    struct Case {
        const char* forWhile;
        const char* scope;
        // A fragment looked up with contains, so rows may leave out the quoted input that ends
        // some messages.
        const char* message;
    } cases[] = {
        {"a=1", "", "Uvjet zapisa mora početi s FOR ili WHILE: \"a=1\"."},
        {"a=1 FOR b=2", "", "Uvjet zapisa mora početi s FOR ili WHILE"},
        {"FOR ", "", "Iza FOR nedostaje uvjet"},
        {"FOR a WHILE", "", "Iza WHILE nedostaje uvjet"},
        {"FOR a FOR b", "", "FOR je naveden dvaput"},
        {"", "NEXT", "Neispravan opseg zapisa: \"NEXT\"."},
        {"", "next x", "Neispravan opseg zapisa: \"next x\"."},
        {"", "RECORD -1", "Neispravan opseg zapisa"},
        {"", "ALL 3", "Neispravan opseg zapisa"},
        {"", "SVE", "Neispravan opseg zapisa: \"SVE\"."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.forWhile) + " / " + k.scope);
        QString err;
        EXPECT_FALSE(ReportSelection::parse(QString::fromUtf8(k.forWhile), QString::fromUtf8(k.scope), &err));
        EXPECT_TRUE(err.contains(QString::fromUtf8(k.message))) << err.toStdString();
    }
}
