// Properties declared once per class: set and read by name in the member's kind,
// read-only and computed names, object slots.

#include "framework/core/PropertyTable.h"

#include <gtest/gtest.h>

using framework::PropertyTable;
using platform::Decimal;
using platform::Value;

namespace {

// Has a member of each kind the table must convert to, so one object is enough for all the cases.
struct Thing {
    QString cname;
    bool lflag = false;
    int nsize = 0;
    Decimal nsign{1};
    Value anyvalue;
    QString cfixed = QStringLiteral("stalno");
    QPointer<QObject> oowner;
    int shown = 0;   // what the computed property last set

    // The table is built on the first call and shared by all Things. It holds member pointers and
    // functions, not values, so get, set and slot are given the object to work on.
    static const PropertyTable<Thing>& properties()
    {
        using P = PropertyTable<Thing>;
        static const P table{
            P::member("cName", &Thing::cname),
            P::member("LFLAG", &Thing::lflag),
            P::member("NSIZE", &Thing::nsize),
            P::member("NSIGN", &Thing::nsign),
            P::member("ANYVALUE", &Thing::anyvalue),
            P::readonly("CFIXED", &Thing::cfixed),
            P::member("OOWNER", &Thing::oowner),
            P::computed(
                "NSHOWN", [](const Thing& t) { return Value(t.shown * 10); },
                [](Thing& t, const Value& v) { t.shown = framework::PropertyBag::toInt(v) + 1; }),
        };
        return table;
    }
};

TEST(PropertyTableTest, NamesSetAndReadInTheirMembersKind)
{
    Thing t;
    const auto& p = Thing::properties();
    QObject owner;
    struct Case {
        const char* name;
        Value value;
        // False both for a read-only name and for an unknown one: the result of set does not tell
        // them apart.
        bool taken;
    } cases[] = {
        {"CNAME", Value(42), true},
        {"LFLAG", Value(QStringLiteral(".T.")), true},
        {"NSIZE", Value(QStringLiteral(" 19 ")), true},
        {"NSIGN", Value(-1), true},
        {"ANYVALUE", Value(QDate(2026, 3, 1)), true},
        {"CFIXED", Value(QStringLiteral("drugo")), false},
        {"NSHOWN", Value(4), true},
        {"NEMA", Value(1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.set(t, QString::fromLatin1(c.name), c.value, &owner), c.taken) << c.name;
    // A Value carries no object, so the slot takes the pointer passed as the last argument. The
    // cases above pass the same pointer, and their members take the Value instead.
    EXPECT_TRUE(p.set(t, u"OOWNER", Value(), &owner));

    // Values are converted to the member's kind: the number 42 becomes text, ".T." a logical, and
    // " 19 " a number despite its blanks.
    EXPECT_EQ(t.cname, QStringLiteral("42"));
    EXPECT_TRUE(t.lflag);
    EXPECT_EQ(t.nsize, 19);
    EXPECT_EQ(t.nsign, Decimal(-1));
    EXPECT_EQ(t.anyvalue.date(), QDate(2026, 3, 1));
    EXPECT_EQ(t.cfixed, QStringLiteral("stalno")) << "read-only";
    // The setter adds 1, so 4 is kept as 5. The getter multiplies by 10, so the same name reads as
    // 50 below, which shows that both functions ran.
    EXPECT_EQ(t.shown, 5);
    EXPECT_EQ(t.oowner.data(), &owner);

    EXPECT_EQ(p.get(t, u"CNAME")->text(), QStringLiteral("42")) << "names are kept upper case";
    EXPECT_EQ(p.get(t, u"NSIZE")->number(), Decimal(19));
    EXPECT_EQ(p.get(t, u"CFIXED")->text(), QStringLiteral("stalno"));
    EXPECT_EQ(p.get(t, u"NSHOWN")->number(), Decimal(50));
    EXPECT_TRUE(p.get(t, u"OOWNER")->isEmptyKind()) << "an object reads as the empty value";
    // An unknown name gives no value at all, which differs from the empty value an object slot
    // gives.
    EXPECT_FALSE(p.get(t, u"NEMA"));
    EXPECT_FALSE(p.get(t, u"cname")) << "callers pass the upper-case name";

    // slot returns the address of the member itself, and null for a name that holds no object.
    EXPECT_EQ(p.slot(t, u"OOWNER"), &t.oowner);
    EXPECT_EQ(p.slot(t, u"CNAME"), nullptr);
}

} // namespace
