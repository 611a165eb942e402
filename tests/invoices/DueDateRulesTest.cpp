/*
 * Types values into a fake header and checks how the supply date, the term in days and the due
 * date move one another. A typed value runs DueDateRules::accepted at once, and a box set by that
 * rule runs it again while the first box is still pending. A case is a list of such steps, judged
 * by the due date and term left at the end.
 */
#include "invoices/DueDateRules.h"
#include "tests/invoices/FakeBoxes.h"

#include <gtest/gtest.h>

using invoices::DueDateRules;
using invoicestest::FakeBoxes;
using platform::Decimal;
using platform::Value;

namespace {

FakeBoxes header()
{
    return FakeBoxes([](const QString& box, const platform::Record&, invoices::RuleBoxes& b) {
        return DueDateRules::accepted(box, b);
    });
}

struct Step {
    const char* box;
    Value value;
};

// The term is due date less supply date: 31 March less 1 March is 30, and 27 February 2013 gives
// -2, as that month has 28 days.
TEST(DueDateRules, TermAndDueDateFollowEachOther)
{
    const QDate march1(2013, 3, 1);
    struct Case {
        const char* name;
        QList<Step> steps;
        QDate due;
        int term;
    } cases[] = {
        {"a term of 15 from 01.03.2013", {{"datum_dvo", Value(march1)}, {"rok_plac", Value(15)}}, QDate(2013, 3, 16), 15},
        {"then the due date 31.03.2013 gives 30",
         {{"datum_dvo", Value(march1)}, {"rok_plac", Value(15)}, {"datum_val", Value(QDate(2013, 3, 31))}},
         QDate(2013, 3, 31), 30},
        {"a new supply date moves the due date", {{"rok_plac", Value(10)}, {"datum_dvo", Value(march1)}},
         QDate(2013, 3, 11), 10},
        {"a due date before the supply gives a negative term",
         {{"datum_dvo", Value(march1)}, {"datum_val", Value(QDate(2013, 2, 27))}}, QDate(2013, 2, 27), -2},
        {"no supply date: no due date, the term stays", {{"rok_plac", Value(10)}, {"datum_val", Value(QDate(2013, 3, 31))}},
         QDate(2013, 3, 31), 10},
        {"a due date cleared keeps the term", {{"datum_dvo", Value(march1)}, {"rok_plac", Value(10)}, {"datum_val", Value(QDate())}},
         QDate(), 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBoxes b = header();
        // FakeBoxes answers an empty text for a name it lacks, so the boxes start with empty
        // values of their own types.
        b.values[QStringLiteral("rok_plac")] = Value(Decimal());
        b.values[QStringLiteral("datum_dvo")] = Value(QDate());
        b.values[QStringLiteral("datum_val")] = Value(QDate());
        for (const Step& s : c.steps) {
            // type() does not record its own box, so after this clearing an entry can come only
            // from a rule's set() in the current step.
            b.boxesSet.clear();
            b.type(QString::fromLatin1(s.box), s.value);
            EXPECT_FALSE(b.boxesSet.contains(QString::fromLatin1(s.box)))
                << s.box << ": no rule writes back into the box that started it";
        }
        EXPECT_EQ(b.value(QStringLiteral("datum_val")).date(), c.due);
        EXPECT_EQ(b.number(QStringLiteral("rok_plac")), Decimal(c.term));
    }
}

TEST(DueDateRules, NewHeader)
{
    EXPECT_EQ(DueDateRules::dueDate(QDate(2013, 3, 1), Decimal(10)), QDate(2013, 3, 11));
    EXPECT_FALSE(DueDateRules::dueDate(QDate(), Decimal(10)).isValid()) << "no default supply date, no due date";
    EXPECT_FALSE(DueDateRules::term(QDate(2013, 3, 1), QDate()));
}

} // namespace
