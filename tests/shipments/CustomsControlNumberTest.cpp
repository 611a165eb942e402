/*
 * Checks the rules that keep a 21-character customs number in step with its office, serial and
 * date. The string functions are called directly first; then CustomsRuleChain plays a clerk's
 * entries box by box, where each entry sets off the rules that depend on it and later entries
 * build on the values left by earlier ones. In the Model variant the border and declaration groups
 * stay apart, while in Air the border entries are copied to the declaration. The last test checks
 * the table of boxes and steps behind this.
 */
#include "shipments/CustomsControlNumber.h"
#include "shipments/CustomsRuleChain.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace shipments;
using platform::Value;
using CCN = CustomsControlNumber;

namespace {

// Five characters of office, three free ones, six of serial and four of year, parted by "/":
// 5+1+3+1+6+1+4 = 21. An empty number is blank throughout, without the slashes.
const QString Blank(21, u' ');

QString num(const char* s)
{
    return QString::fromLatin1(s);
}

// What the clerk leaves in a number box after typing the serial over its shown
// value: positions 11-16 replaced.
QString typedSerial(const QString& shown, const char* serial)
{
    // Normalized first, because replace at index 10 does nothing on a shorter QString. The serial
    // is padded or cut to exactly six characters, so "0042" goes in as "0042  " and the "/" and
    // year behind it do not move.
    return CCN::normalized(shown).replace(10, 6, QString::fromLatin1(serial).leftJustified(6, u' ', true));
}

} // namespace

TEST(CustomsControlNumber, OfficeSerialAndYearRules)
{
    // office
    EXPECT_EQ(CCN::withOffice(Blank, "HR123"), num("HR123/   /      /    ")) << "the code and the empty mask";
    // A null string has to behave like 21 blanks, since a field may not hold a number yet.
    EXPECT_EQ(CCN::withOffice(QString(), "HR123"), num("HR123/   /      /    "));
    EXPECT_EQ(CCN::withOffice(num("HR999/ABC/    12/2024"), "HR123"), num("HR123/ABC/    12/2024"));
    EXPECT_EQ(CCN::withOffice(num("HR123/ABC/    12/2024"), "HR123"), num("HR123/ABC/    12/2024"));
    EXPECT_EQ(CCN::withOffice(Blank, ""), Blank) << "an empty office leaves an empty number alone";
    // A shorter code is padded to five, so nothing of the old office is left behind: HR999 would
    // otherwise turn into HR199.
    EXPECT_EQ(CCN::withOffice(num("HR123/ABC/    12/2024"), "HR1"), num("HR1  /ABC/    12/2024"));

    // serial
    struct Serial {
        const char* number;
        const char* becomes;   // nullptr: refused
    };
    // Outer blanks and leading zeros go and the digits are right-aligned in six: "000123" becomes
    // "   123", and all zeros become blanks. A number with nothing but slashes collapses to 21
    // blanks. A sign or a blank between digits is refused just as letters are.
    const Serial serials[] = {
        {"HR123/ABC/12    /2024", "HR123/ABC/    12/2024"},
        {"HR123/ABC/000123/2024", "HR123/ABC/   123/2024"},
        {"HR123/ABC/  12  /2024", "HR123/ABC/    12/2024"},
        {"HR123/ABC/    12/2024", "HR123/ABC/    12/2024"},
        {"HR123/ABC/000000/2024", "HR123/ABC/      /2024"},
        {"HR123/ABC/      /2024", "HR123/ABC/      /2024"},
        {"                     ", "                     "},
        {"     /   /      /    ", "                     "},
        {"", "                     "},
        {"HR123/ABC/ABCDEF/2024", nullptr},
        {"HR123/ABC/12AB  /2024", nullptr},
        {"HR123/ABC/-12   /2024", nullptr},
        {"HR123/ABC/1 2   /2024", nullptr},
    };
    for (const Serial& s : serials) {
        SCOPED_TRACE(s.number);
        const auto r = CCN::withSerial(num(s.number));
        if (s.becomes) {
            EXPECT_TRUE(r.ok());
            EXPECT_EQ(r.value, num(s.becomes));
        } else {
            // Not built with num(), because "ž" lies outside Latin-1.
            EXPECT_EQ(r.error, QStringLiteral("Serijski broj smije sadržavati samo znamenke"));
            EXPECT_EQ(r.value, num(s.number)) << "the typed text is kept";
        }
    }

    // year
    const QString n = num("HR123/ABC/    12/    ");
    EXPECT_EQ(CCN::withYear(n, QDate(2024, 3, 15)), num("HR123/ABC/    12/2024"));
    EXPECT_EQ(CCN::withYear(num("HR123/ABC/    12/2024"), QDate(2025, 1, 2)), num("HR123/ABC/    12/2025"));
    EXPECT_EQ(CCN::withYear(num("HR123/ABC/    12/2024"), QDate(2024, 12, 31)), num("HR123/ABC/    12/2024"));
    EXPECT_EQ(CCN::withYear(num("HR123/ABC/    12/2024"), QDate()), num("HR123/ABC/    12/    "))
        << "an emptied date blanks the year";
    EXPECT_EQ(CCN::withYear(Blank, QDate()), Blank);
    // A year alone is enough to bring in the slashes, whereas the missing date above leaves a
    // blank number without them.
    EXPECT_EQ(CCN::withYear(Blank, QDate(2024, 1, 1)), num("     /   /      /2024"));
}

// Office, date and serial typed in every order leave a number that agrees with
// them; in the air forms the declaration takes the same office, number and date.
TEST(CustomsControlNumber, AnyOrderOfOfficeDateAndSerialAgrees)
{
    for (auto variant : {CCN::Variant::Model, CCN::Variant::Air}) {
        // Has to start in ascending order: next_permutation stops once it wraps round to that, so
        // any other start would skip some of the six orders.
        int order[] = {0, 1, 2};
        do {
            SCOPED_TRACE(QStringLiteral("%1: %2%3%4")
                             .arg(variant == CCN::Variant::Air ? "air" : "model")
                             .arg(order[0]).arg(order[1]).arg(order[2])
                             .toStdString());
            // A new chain for each order, or the values of the previous one would hide an entry
            // that had no effect.
            CustomsRuleChain chain(variant);
            for (int step : order) {
                switch (step) {
                case 0: EXPECT_TRUE(chain.enter("CI_GRANICA_SIFRA1", Value("HR123"))); break;
                case 1: EXPECT_TRUE(chain.enter("CI_GR_DATUM1", Value(QDate(2024, 3, 15)))); break;
                case 2:
                    // Types over what the box shows at this moment, so an office or year entered
                    // earlier stays in the number. The chain turns "0042  " into "    42".
                    EXPECT_TRUE(chain.enter("CI_GR_KONTBR1",
                                            Value(typedSerial(chain.value("CI_GR_KONTBR1").text(), "0042"))));
                    break;
                }
            }
            EXPECT_EQ(chain.value("CI_GR_KONTBR1").text(), num("HR123/   /    42/2024"));
            if (variant == CCN::Variant::Air) {
                EXPECT_EQ(chain.value("CI_PRIJAVE_SIFRA1"), Value("HR123"));
                EXPECT_EQ(chain.value("CI_PR_DATUM1"), Value(QDate(2024, 3, 15)));
                EXPECT_EQ(chain.value("CI_PR_KONTBR1").text(), num("HR123/   /    42/2024"));
            } else {
                EXPECT_TRUE(chain.value("CI_PRIJAVE_SIFRA1").text().isEmpty());
                EXPECT_TRUE(CCN::isBlank(chain.value("CI_PR_KONTBR1").text()));
            }
        } while (std::next_permutation(std::begin(order), std::end(order)));
    }
}

// Each chain is kept through a whole sequence, so the order of the entries matters: every expected
// number includes what the earlier entries left.
TEST(CustomsControlNumber, DeclarationRulesAndTheAirCopies)
{
    // the model: the declaration is ruled by its own boxes only
    CustomsRuleChain model(CCN::Variant::Model);
    model.enter("CI_PRIJAVE_SIFRA1", Value("HR456"));
    model.enter("CI_PR_DATUM1", Value(QDate(2023, 6, 1)));
    model.enter("CI_PR_KONTBR1", Value(typedSerial(model.value("CI_PR_KONTBR1").text(), "7")));
    EXPECT_EQ(model.value("CI_PR_KONTBR1").text(), num("HR456/   /     7/2023"));
    model.enter("CI_PR_DATUM1", Value(QDate(2023, 12, 31)));
    EXPECT_EQ(model.value("CI_PR_KONTBR1").text(), num("HR456/   /     7/2023")) << "same year";
    model.enter("CI_PR_DATUM1", Value(QDate()));
    EXPECT_EQ(model.value("CI_PR_KONTBR1").text(), num("HR456/   /     7/    ")) << "emptied date";
    // In the model a border office must not reach the declaration, which keeps HR456 and its
    // blanked year.
    model.enter("CI_GRANICA_SIFRA1", Value("HR123"));
    EXPECT_EQ(model.value("CI_PR_KONTBR1").text(), num("HR456/   /     7/    "));

    // air: the declaration can be changed on its own until the border changes again
    CustomsRuleChain air(CCN::Variant::Air);
    air.enter("CI_GRANICA_SIFRA1", Value("HR123"));
    air.enter("CI_GR_DATUM1", Value(QDate(2024, 3, 15)));
    air.enter("CI_GR_KONTBR1", Value(typedSerial(air.value("CI_GR_KONTBR1").text(), "5")));
    // By now the border entries have filled the declaration with HR123, 5 and 2024. Changing its
    // office and serial gives HR777 and 9, while the year is still the one copied from the border.
    air.enter("CI_PRIJAVE_SIFRA1", Value("HR777"));
    air.enter("CI_PR_KONTBR1", Value(typedSerial(air.value("CI_PR_KONTBR1").text(), "9")));
    EXPECT_EQ(air.value("CI_PR_KONTBR1").text(), num("HR777/   /     9/2024"));
    EXPECT_EQ(air.value("CI_GR_KONTBR1").text(), num("HR123/   /     5/2024")) << "the border is left alone";
    // The new date first changes the border's year, and then the whole border number is copied, so
    // HR777 and 9 are lost together although only a date was entered.
    air.enter("CI_GR_DATUM1", Value(QDate(2025, 1, 10)));
    EXPECT_EQ(air.value("CI_GR_KONTBR1").text(), num("HR123/   /     5/2025"));
    EXPECT_EQ(air.value("CI_PR_KONTBR1").text(), num("HR123/   /     5/2025"))
        << "the border number overwrites the declaration's";
    EXPECT_EQ(air.value("CI_PR_DATUM1"), Value(QDate(2025, 1, 10)));

    // a refused serial keeps the text, marks the box and copies nothing
    const QString letters = typedSerial(air.value("CI_GR_KONTBR1").text(), "ABC");
    // The letters stay left-aligned as typed, and the refusal comes before the copy, so the
    // declaration still shows serial 5.
    EXPECT_FALSE(air.enter("CI_GR_KONTBR1", Value(letters)));
    EXPECT_EQ(air.value("CI_GR_KONTBR1").text(), letters);
    EXPECT_EQ(air.error("CI_GR_KONTBR1"), CCN::SerialError);
    EXPECT_EQ(air.value("CI_PR_KONTBR1").text(), num("HR123/   /     5/2025"));
    // A valid serial typed over the refused text clears the error and sets the copying going
    // again.
    EXPECT_TRUE(air.enter("CI_GR_KONTBR1", Value(typedSerial(letters, "6"))));
    EXPECT_TRUE(air.error("CI_GR_KONTBR1").isEmpty());
    EXPECT_EQ(air.value("CI_PR_KONTBR1").text(), num("HR123/   /     6/2025"));
}

TEST(CustomsControlNumber, BoxesAndSteps)
{
    ASSERT_EQ(CCN::boxes().size(), 6u);
    // Box names are found regardless of case; the table itself spells them in capitals.
    EXPECT_STREQ(CCN::box(u"ci_gr_kontbr1")->field, "ci_gr_kontbr");
    EXPECT_STREQ(CCN::numberBox(CCN::Event::Declaration).name, "CI_PR_KONTBR1");
    // In the model nothing else follows from a number entry, while office and date entries still
    // act on the number.
    EXPECT_EQ(CCN::steps(CCN::Variant::Model, u"CI_GR_KONTBR1").size(), 0);
    const auto office = CCN::steps(CCN::Variant::Air, u"CI_GRANICA_SIFRA1");
    // An ASSERT, because office[1] is read next and would be out of range in a shorter list.
    ASSERT_EQ(office.size(), 3);
    EXPECT_EQ(office[1].action, CCN::Action::Copy);
    EXPECT_STREQ(office[1].target, "CI_PRIJAVE_SIFRA1");
    // Steps refer to their targets by name, so a misspelt one still compiles; this looks up each
    // target for both variants and all the boxes.
    for (auto v : {CCN::Variant::Model, CCN::Variant::Air})
        for (const auto& b : CCN::boxes())
            for (const auto& s : CCN::steps(v, QString::fromLatin1(b.name)))
                EXPECT_TRUE(CCN::box(QString::fromLatin1(s.target))) << b.name << " -> " << s.target;
}
