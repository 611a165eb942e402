/*
 * Checks the helper functions of Funkcije: elapsed time, dates and ages, conversion between values
 * and text, numbers in words, list items, a reversible text scrambling and guarded record moves.
 * Most tests are tables of cases run through one function in a loop, so a new case is usually one
 * more row. Functions that can report a problem take a MessageSink, and the tests check both the
 * result and what arrived in the sink, including that nothing did. GoSafe is tried first on
 * FakeTable, which produces each kind of move error on demand, and then on a real cursor in a test
 * database.
 */
#include "framework/procs/Funkcije.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <set>

using framework::Funkcije;
using framework::MessageSink;
using framework::RecordPointer;
using platform::Decimal;
using platform::Value;

namespace {

// Builds an exact decimal from text, so that cases such as 12.05 or 1.995 do not pass through
// binary floating point. The parse result is dereferenced unchecked, so the text has to be a valid
// number with a decimal point.
Decimal dec(const char* s)
{
    return *Decimal::parse(QString::fromLatin1(s));
}

// Text for failure messages. The kind comes first because the number 12 and the string "12" would
// otherwise look the same, and an empty optional gets its own wording.
std::string show(const std::optional<Value>& v)
{
    if (!v)
        return "<no value>";
    return std::string(Value::kindName(v->kind())) + " " + platform::SessionSettings().toText(*v).toStdString();
}

} // namespace

TEST(Funkcije, ElapsedTime)
{
    struct Case {
        Decimal seconds;
        QString text;
    };
    // 93784 is 1 * 86400 + 2 * 3600 + 3 * 60 + 4, which gives a different figure in each place and
    // would reveal swapped units. Fractions of a second are cut off, not rounded: 3661.7 ends in
    // 01 Sec. Days are padded to three places but may grow, as 86400000 / 86400 = 1000 shows.
    const Case cases[] = {
        {dec("0"), "  0 Days 00 Hrs 00 Min 00 Sec "},
        {dec("93784"), "  1 Days 02 Hrs 03 Min 04 Sec "},
        {dec("3661.7"), "  0 Days 01 Hrs 01 Min 01 Sec "},
        {dec("86399"), "  0 Days 23 Hrs 59 Min 59 Sec "},
        {dec("86400000"), "1000 Days 00 Hrs 00 Min 00 Sec "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Funkcije::GetElapsedTime3(c.seconds), c.text);

    const framework::xParameters p = Funkcije::GetElapsedTime1(dec("93784"));
    ASSERT_EQ(p.count(), 4);
    // Items count from 1 and run from days down to seconds.
    EXPECT_TRUE(p.item(1) == Value(1) && p.item(2) == Value(2) && p.item(3) == Value(3) && p.item(4) == Value(4));

    const Funkcije::ElapsedTime t = Funkcije::GetElapsedTime2(dec("93784"));
    EXPECT_EQ(t.nDays, Decimal(1));
    EXPECT_EQ(t.nHours, Decimal(2));
    EXPECT_EQ(t.nMins, Decimal(3));
    EXPECT_EQ(t.nSecs, Decimal(4));
}

TEST(Funkcije, DateInWords)
{
    struct Case {
        QDate date;
        QString words;
    };
    // The ending follows the last digit, so 21 is 21st and 22 is 22nd, except that 11, 12 and 13
    // take "th". A null date gives empty text.
    const Case cases[] = {
        {{2024, 3, 1}, "Friday, March 1st, 2024"},
        {{2024, 3, 2}, "Saturday, March 2nd, 2024"},
        {{2024, 3, 3}, "Sunday, March 3rd, 2024"},
        {{2024, 3, 4}, "Monday, March 4th, 2024"},
        {{2024, 3, 11}, "Monday, March 11th, 2024"},
        {{2024, 3, 12}, "Tuesday, March 12th, 2024"},
        {{2024, 3, 13}, "Wednesday, March 13th, 2024"},
        {{2024, 3, 21}, "Thursday, March 21st, 2024"},
        {{2024, 3, 22}, "Friday, March 22nd, 2024"},
        {{2024, 3, 23}, "Saturday, March 23rd, 2024"},
        {{2024, 3, 31}, "Sunday, March 31st, 2024"},
        {{2023, 12, 25}, "Monday, December 25th, 2023"},
        {QDate(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Funkcije::DateInWords(c.date), c.words);
}

TEST(Funkcije, CalcAgeCountsCompletedMonths)
{
    struct Case {
        const char* what;
        QDate birth, base;
        QString age;
    };
    // Whole months are counted and then split into years. From 15 June 1988 to 10 March 2024 the
    // calendar months differ by 36 * 12 - 3 = 429; the 15th is not reached, so 428 remain, which
    // is 35 years and 8 months. Only the months have a singular, for exactly 1. The last day of a
    // shorter month counts as reaching a day it does not have.
    const Case cases[] = {
        {"birthday not reached, day not reached", {1988, 6, 15}, {2024, 3, 10}, "35 Years, 08 Months"},
        {"ten days after the birthday", {1988, 3, 10}, {2024, 3, 20}, "36 Years, 00 Months"},
        {"birthday later in the base month", {1990, 3, 20}, {2024, 3, 10}, "33 Years, 11 Months"},
        {"on the birthday", {1990, 3, 10}, {2024, 3, 10}, "34 Years, 00 Months"},
        {"day of month not yet reached", {1990, 1, 15}, {2024, 3, 10}, "34 Years, 01 Month"},
        {"day of month reached", {1990, 1, 15}, {2024, 3, 15}, "34 Years, 02 Months"},
        {"one year is still Years", {2023, 5, 1}, {2024, 5, 1}, "1 Years, 00 Months"},
        {"31st counts as reached on the last day of a shorter month", {2024, 1, 31}, {2024, 2, 29}, "0 Years, 01 Month"},
        {"29 February in a year without it", {2000, 2, 29}, {2001, 2, 28}, "1 Years, 00 Months"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Funkcije::CalcAge(c.birth, c.base), c.age) << c.what;

    const QDate birth(1970, 1, 1);
    const QString today = Funkcije::CalcAge(birth, QDate::currentDate());
    // A base that is left out, is text instead of a date, or is a null date falls back to today. A
    // null birth date has no such fallback and gives empty text.
    EXPECT_EQ(Funkcije::CalcAge(birth), today);
    EXPECT_EQ(Funkcije::CalcAge(birth, "15.03.2024"), today);
    EXPECT_EQ(Funkcije::CalcAge(birth, QDate()), today);
    EXPECT_EQ(Funkcije::CalcAge(QDate(), QDate(2024, 1, 1)), QString());
}

TEST(Funkcije, NthSomedayOfMonth)
{
    struct Case {
        int weekday, n, month, year;
        QDate expected;
    };
    // An occurrence below 1 is taken as the first and one beyond the month as the last: the
    // Fridays of February 2023 are the 3rd, 10th, 17th and 24th, so asking for the fifth gives the
    // 24th. A weekday outside 1 to 7 or a month of 13 gives a null date.
    const Case cases[] = {
        {2, 5, 5, 2023, {2023, 5, 29}},  // fifth Monday of a May that starts on a Monday
        {6, 5, 2, 2023, {2023, 2, 24}},  // no fifth Friday: the last one
        {6, 1, 2, 2023, {2023, 2, 3}},
        {6, 0, 2, 2023, {2023, 2, 3}},
        {6, -3, 2, 2023, {2023, 2, 3}},
        {1, 2, 3, 2024, {2024, 3, 10}},  // Sunday is 1
        {7, 1, 3, 2024, {2024, 3, 2}},   // Saturday is 7
        {0, 1, 3, 2024, QDate()},
        {8, 1, 3, 2024, QDate()},
        {2, 1, 13, 2024, QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Funkcije::nthSomedayOfMonth(c.weekday, c.n, c.month, c.year), c.expected)
            << c.weekday << " " << c.n << " " << c.month << " " << c.year;
}

TEST(Funkcije, Str2Exp)
{
    struct Case {
        QString text;
        Value type;
        std::optional<Value> expected;
    };
    // Text is read with a decimal comma. Type "I" accepts 12,0 because nothing is lost, but
    // refuses 12,5. The type letter is trimmed and its case ignored, and double quotes are removed
    // even from the middle of a text. For "L", empty text and .F. are false while other words are
    // true. A blank date is a successful conversion to a null date, not a missing value.
    const Case cases[] = {
        {"12", "I", Value(12)},
        {"12,0", "I", Value(12)},
        {"12,5", "I", std::nullopt},
        {"12,5", "N", Value(dec("12.5"))},
        {" -7 ", " n ", Value(-7)},
        {"12", "Y", Value(12)},
        {"abc", "N", std::nullopt},
        {"12.5", "N", std::nullopt}, // "." is the thousands mark, not a decimal point
        {" \"Zagreb\" ", "C", Value("Zagreb")},
        {"a\"b", "M", Value("ab")},
        {"", "L", Value(false)},
        {".F.", "L", Value(false)},
        {".f.", "L", Value(false)},
        {".T.", "L", Value(true)},
        {"bilo što", "L", Value(true)},
        {"\"15.03.2024\"", "D", Value(QDate(2024, 3, 15))},
        {"  .  .    ", "D", Value(QDate())},
        {"32.01.2024", "D", std::nullopt},
        {"15.03.2024 10:20:30", "T", Value(QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)))},
        {"12", "Q", std::nullopt},
        {"12", "", std::nullopt},
    };
    MessageSink sink;
    for (const Case& c : cases) {
        const auto got = Funkcije::Str2Exp(c.text, c.type, {}, &sink);
        // Compared before the values, since either side may be empty; the values are looked at
        // only when both exist.
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << qPrintable(c.text) << " -> " << show(got);
        if (got && c.expected) {
            EXPECT_TRUE(*got == *c.expected) << qPrintable(c.text) << " -> " << show(got);
        }
    }
    // Text that does not fit its type, or an unknown type letter, is answered with no value and no
    // message. Only a type that is not given at all is reported as an error.
    EXPECT_TRUE(sink.entries().isEmpty());

    EXPECT_FALSE(Funkcije::Str2Exp("12", Value(), {}, &sink));
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_TRUE(sink.entries()[0].isError);
    EXPECT_EQ(sink.entries()[0].text, QStringLiteral("Missing Parameter: Expression type is a required parameter to Str2Exp"));
}

TEST(Funkcije, Exp2Str)
{
    struct Case {
        Value value;
        Value type;
        std::optional<QString> expected;
    };
    // Without a type the kind of the value decides. "I" drops a zero fraction, so 12.00 becomes
    // 12, while "y" keeps both places of 12.50. Strings are trimmed and put in quotes, and dates
    // are quoted too. As "L", 0 is false and the text x is true. A kind that does not fit the type
    // gives no value, and so does an empty value.
    const Case cases[] = {
        {Value(12), Value(), "12"},
        {Value(dec("12.00")), "I", "12"},
        {Value(-12345678901234LL), Value(), "-12345678901234"},
        {Value(dec("12.5")), Value(), "12,5"},
        {Value(dec("12.50")), "y", "12,50"},
        {Value(dec("12.5")), "I", std::nullopt},
        {Value(true), Value(), ".T."},
        {Value(false), Value(), ".F."},
        {Value(0), "L", ".F."},
        {Value("x"), "L", ".T."},
        {Value("  Zagreb "), Value(), "\"Zagreb\""},
        {Value(QDate(2024, 3, 5)), Value(), "\"05.03.2024\""},
        {Value(QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10))), Value(), "\"05.03.2024 08:09:10\""},
        {Value(QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10))), "D", "\"05.03.2024\""},
        {Value("abc"), "N", std::nullopt},
        {Value(12), "C", std::nullopt},
        {Value(12), "Q", std::nullopt},
        {Value(), Value(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Funkcije::Exp2Str(c.value, c.type), c.expected) << show(c.value);
}

TEST(Funkcije, Exp2StrAndStr2ExpRoundTrip)
{
    // The values are chosen to survive the trip: the string has no outer blanks, which Exp2Str
    // would trim, and no quotes, which Str2Exp would remove. The type is listed separately because
    // the text alone does not say it; Str2Exp has to be told.
    const std::pair<Value, const char*> values[] = {
        {Value(42), "N"},
        {Value(-42), "I"},
        {Value(dec("-1234.567")), "N"},
        {Value(dec("0.05")), "Y"},
        {Value(true), "L"},
        {Value(false), "L"},
        {Value("Ivana Lučić"), "C"},
        {Value(QDate(1999, 12, 31)), "D"},
        {Value(QDate()), "D"},
        {Value(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58))), "T"},
    };
    for (const auto& [v, type] : values) {
        const auto text = Funkcije::Exp2Str(v);
        ASSERT_TRUE(text) << show(v);
        const auto back = Funkcije::Str2Exp(*text, type);
        ASSERT_TRUE(back) << qPrintable(*text);
        EXPECT_TRUE(*back == v) << qPrintable(*text) << " -> " << show(back);
    }
}

TEST(Funkcije, IsTagAndContainsAlpha)
{
    platform::TableDef t;
    // The second tag name ends in a blank, while the test asks for it with a leading one: names
    // are trimmed on both sides and compared without regard to case. They must match in full, so
    // "uq" does not find uq_id.
    t.tags = {{"uq_id", "uq_id", {}, false}, {"naziv ", "UPPER(naziv)", {}, false}};
    MessageSink sink;
    EXPECT_TRUE(Funkcije::IsTag(" NAZIV", &t, &sink));
    EXPECT_TRUE(Funkcije::IsTag("Uq_Id", &t, &sink));
    EXPECT_FALSE(Funkcije::IsTag("uq", &t, &sink));
    // No table simply means no such tag, without a message. A name that is not text is a calling
    // mistake and is reported.
    EXPECT_FALSE(Funkcije::IsTag("uq_id", nullptr, &sink));
    EXPECT_TRUE(sink.entries().isEmpty());
    EXPECT_FALSE(Funkcije::IsTag(Value(1), &t, &sink));
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_EQ(sink.entries()[0].text, QStringLiteral("9000: Must Pass a Tag Name when calling ISTAG()"));

    EXPECT_TRUE(Funkcije::ContainsAlpha("123a"));
    EXPECT_TRUE(Funkcije::ContainsAlpha("Z"));
    EXPECT_FALSE(Funkcije::ContainsAlpha("12-34/5"));
    // Letters with diacritics do not count, so a text made up only of these is treated as having
    // no letters.
    EXPECT_FALSE(Funkcije::ContainsAlpha(QStringLiteral("čćđšžČĆĐŠŽ")));
    EXPECT_FALSE(Funkcije::ContainsAlpha(""));
}

TEST(Funkcije, NumToStr)
{
    struct Case {
        Value number;
        QString words;
    };
    // "and" comes before the last two digits of a group, as in One Hundred and Five, and also when
    // the hundreds of the final group are empty, as in One Thousand and Five. A comma follows
    // millions if more comes after. Amounts are rounded to hundredths first: 1.995 becomes 2.00
    // and 7.001 becomes 7.00, so neither has a hundredths part. Negative numbers are bracketed,
    // and a string gives empty text even if it holds digits.
    const Case cases[] = {
        {Value(105), "One Hundred and Five"},
        {Value(1005), "One Thousand and Five"},
        {Value(1234), "One Thousand Two Hundred and Thirty-Four"},
        {Value(100005), "One Hundred Thousand and Five"},
        {Value(100500), "One Hundred Thousand Five Hundred"},
        {Value(120000), "One Hundred and Twenty Thousand"},
        {Value(123456), "One Hundred and Twenty-Three Thousand Four Hundred and Fifty-Six"},
        {Value(1000005), "One Million, and Five"},
        {Value(2000123), "Two Million, One Hundred and Twenty-Three"},
        {Value(dec("12.5")), "Twelve and Fifty Hundredths"},
        {Value(-42), "[MINUS Forty-Two]"},
        {Value(1000), "One Thousand"},
        {Value(100000), "One Hundred Thousand"},
        {Value(1000000), "One Million"},
        {Value(99999999), "Ninety-Nine Million, Nine Hundred and Ninety-Nine Thousand Nine Hundred and Ninety-Nine"},
        {Value(0), "Zero"},
        {Value(7), "Seven"},
        {Value(19), "Nineteen"},
        {Value(90), "Ninety"},
        {Value(dec("-12.05")), "[MINUS Twelve and Five Hundredths]"},
        {Value(123456789), "One Hundred and Twenty-Three Million, Four Hundred and Fifty-Six Thousand Seven Hundred and Eighty-Nine"},
        {Value(2000000000LL), "Two Billion"},
        {Value(dec("0.5")), "Zero and Fifty Hundredths"},
        {Value(dec("1.995")), "Two"},
        {Value(dec("7.001")), "Seven"},
        {Value("12"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Funkcije::NumToStr(c.number), c.words) << show(c.number);
}

TEST(Funkcije, NumToStrNeverWritesTwoBlanksOrATrailingAnd)
{
    // Covers 1 to 2100 without gaps and then adds offsets to large bases, so that groups come out
    // empty, round or full in many combinations; 1000000 + 1001, for example, leaves no hundreds
    // in the thousands group and a bare 1 at the end.
    std::set<long long> numbers;
    for (long long n = 1; n <= 2100; ++n)
        numbers.insert(n);
    for (long long base : {100000LL, 1000000LL, 20000000LL, 99000000LL})
        for (long long k : {0LL, 1LL, 5LL, 20LL, 100LL, 101LL, 1000LL, 1001LL, 20000LL, 100000LL, 120005LL})
            numbers.insert(base + k);
    for (long long n : numbers) {
        const QString w = Funkcije::NumToStr(Value(n));
        EXPECT_FALSE(w.contains(QStringLiteral("  "))) << n << " " << qPrintable(w);
        // Catches a joining word, blank or comma that was written for a following group which then
        // turned out to be empty.
        EXPECT_FALSE(w.endsWith(QStringLiteral(" and")) || w.endsWith(u' ') || w.endsWith(u',')) << n << " " << qPrintable(w);
    }
}

TEST(Funkcije, GetItem)
{
    struct Case {
        QString list;
        Value n, sep;
        std::optional<QString> item;
    };
    // Items count from 1. A position that is absent, 0 or not a number means the first item, but a
    // negative one finds nothing. An item that is empty or blank is reported as missing, just like
    // one beyond the end, so callers cannot tell these apart. The separator may be longer than one
    // character.
    const Case cases[] = {
        {" a , b , c ", 2, Value(), "b"},
        {"a,b,c", Value(), Value(), "a"},
        {"a,b,c", 0, Value(), "a"},
        {"a,b,c", "2", Value(), "a"},  // not a number: the first
        {"a,b,c", 3, Value(), "c"},
        {"a,b,c", 4, Value(), std::nullopt},
        {"a,,c", 2, Value(), std::nullopt},
        {"a, ,c", 2, Value(), std::nullopt},
        {"a;b", 2, ";", "b"},
        {"a;b", 3, ";", std::nullopt},
        {"a, b", 2, "", "b"},           // empty separator: ","
        {"a::b::c", 3, "::", "c"},
        {"a,b", -1, Value(), std::nullopt},
        {"", 1, Value(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Funkcije::GetItem(c.list, c.n, c.sep), c.item) << qPrintable(c.list);
}

TEST(Funkcije, AEnCodeAndADeCode)
{
    MessageSink sink;
    // The digit first, then each code raised by the offset, the digit and the position.
    const QString scrambled = Funkcije::AEnCode(" ab ", 1, &sink);
    ASSERT_EQ(scrambled.size(), 3);
    EXPECT_EQ(scrambled[0], u'1');
    // The fixed offset and the digit are the same for both letters and cancel out. What remains is
    // one step from A to B and one from position 1 to 2, a difference of 2, so the test does not
    // depend on the offset itself.
    EXPECT_EQ(scrambled[2].unicode() - scrambled[1].unicode(), ('B' + 3) - ('A' + 2));
    EXPECT_EQ(Funkcije::ADeCode(scrambled, &sink), QStringLiteral("AB"));

    for (const QString& text : {QStringLiteral("lozinka"), QStringLiteral("Đurđa Šimić-Žagar 12/3"), QStringLiteral("x")}) {
        std::set<QChar> digits;
        for (int i = 0; i < 40; ++i) {
            const QString s = Funkcije::AEnCode(text, &sink);
            ASSERT_FALSE(s.isEmpty());
            digits.insert(s[0]);
            // Scrambled text must be free of blanks, because decoding ignores the blanks that pad
            // a stored field; one that belonged to the text would be lost with them.
            EXPECT_FALSE(s.contains(u' '));
            EXPECT_EQ(Funkcije::ADeCode(s, &sink), text.trimmed().toUpper());
            EXPECT_EQ(Funkcije::ADeCode(s + QStringLiteral("   "), &sink), text.trimmed().toUpper()); // a padded field
        }
        // Without a given digit the function picks one for each call, so 40 calls have to produce
        // at least two different ones.
        EXPECT_GT(digits.size(), 1u);
    }
    EXPECT_TRUE(sink.entries().isEmpty());

    struct Bad {
        bool encode;
        Value text;
        QString message;
    };
    // Each case must give empty text and exactly one error. Blank text counts as missing when
    // encoding, and "x!!" fails to decode because it does not begin with a digit.
    const Bad bad[] = {
        {true, Value(), "9000: A Character string is the required parameter for AEnCode"},
        {true, Value("   "), "9000: A Character string is the required parameter for AEnCode"},
        {true, Value(5), "9000: A Character string is the required parameter for AEnCode"},
        {false, Value(""), "9000: An Encrypted string is the required parameter for ADeCode"},
        {false, Value(5), "9000: An Encrypted string is the required parameter for ADeCode"},
        {false, Value("x!!"), "9000: An Encrypted string is the required parameter for ADeCode"},
    };
    for (const Bad& b : bad) {
        sink.clear();
        const QString out = b.encode ? Funkcije::AEnCode(b.text, &sink) : Funkcije::ADeCode(b.text, &sink);
        EXPECT_EQ(out, QString());
        ASSERT_EQ(sink.entries().size(), 1);
        EXPECT_TRUE(sink.entries()[0].isError);
        EXPECT_EQ(sink.entries()[0].text, b.message);
    }
}

namespace {

// Records 1..rows; some are missing from the index, one fails otherwise, and one
// can be reached but a filter moves the pointer on.
class FakeTable : public RecordPointer {
public:
    // Starts on record 1, or on 0 when there are no rows.
    explicit FakeTable(qint64 rows) : rows_(rows), at_(rows ? 1 : 0) {}
    QString alias() const override { return QStringLiteral("faktura_z"); }
    qint64 reccount() const override { return rows_; }
    qint64 recno() const override { return at_; }
    // Each call is counted before the number is checked, so moves staying at 0 proves that no move
    // was even tried. A refused move leaves the pointer where it was. Record 6 reports success but
    // lands on 7, which can be noticed only by reading recno() afterwards.
    MoveError go(qint64 recno) override
    {
        ++moves;
        if (recno < 1 || recno > rows_)
            return MoveError::OutOfRange;
        if (recno == 4)
            return MoveError::NotInIndex;
        if (recno == 5)
            return MoveError::Other;
        at_ = recno == 6 ? 7 : recno;
        return MoveError::None;
    }
    // Places the pointer without any check and without counting as a move, so a test can choose
    // the starting record.
    void park(qint64 recno) { at_ = recno; }
    int moves = 0;

private:
    qint64 rows_;
    qint64 at_;
};

} // namespace

TEST(Funkcije, GoSafe)
{
    struct Case {
        const char* what;
        Value recno;
        bool message;
        bool result;
        qint64 standsOn;
        QString text;
    };
    // Each case starts on record 2, and each failure must end there again. For record 6 the move
    // reports no error but the pointer is on 7, so GoSafe has to compare the position, go back and
    // return false, here without a message. Decimals are cut off, so 3.7 reaches record 3. -1 is
    // tried like any other number and fails as out of range.
    const Case cases[] = {
        {"a record of the table", 3, true, true, 3, ""},
        {"a record number with decimals", Value(dec("3.7")), true, true, 3, ""},
        {"beyond the last row", 99, true, false, 2, "Record Number 99 is not available in Alias: FAKTURA_Z"},
        {"beyond the last row, no message asked", 99, false, false, 2, ""},
        {"negative", -1, true, false, 2, "Record Number -1 is not available in Alias: FAKTURA_Z"},
        {"missing from the index", 4, true, false, 2,
         "Record Number 4 is not in the Index for Alias: FAKTURA_Z\nTable needs to be Re-Indexed"},
        {"another error", 5, true, false, 2, "An unexpected error prevented the GOTO succeeding"},
        {"moved but not standing on it", 6, true, false, 2, ""},
    };
    for (const Case& c : cases) {
        FakeTable table(8);
        table.park(2);
        MessageSink sink;
        EXPECT_EQ(Funkcije::GoSafe(c.recno, &table, c.message, &sink), c.result) << c.what;
        EXPECT_EQ(table.recno(), c.standsOn) << c.what;
        if (c.text.isEmpty()) {
            EXPECT_TRUE(sink.entries().isEmpty()) << c.what;
        } else {
            ASSERT_EQ(sink.entries().size(), 1) << c.what;
            const MessageSink::Entry& e = sink.entries()[0];
            // A failed move is a message with a title and a stop icon, not an error; errors are
            // kept for wrong calls.
            EXPECT_FALSE(e.isError);
            EXPECT_EQ(e.text, c.text) << c.what;
            EXPECT_EQ(e.title, QStringLiteral("Command Failed"));
            EXPECT_EQ(e.type, MessageSink::IconStop);
        }
    }
}

TEST(Funkcije, GoSafeRefusals)
{
    MessageSink sink;
    FakeTable empty(0);
    // An empty table is refused quietly and before any move, even though messages were asked for.
    EXPECT_FALSE(Funkcije::GoSafe(1, &empty, true, &sink));
    EXPECT_EQ(empty.moves, 0);
    EXPECT_TRUE(sink.entries().isEmpty());

    FakeTable table(3);
    // 0 is not a valid record number, and 0.4 becomes 0 once its decimals are cut off. The string
    // "1" is refused as well, since text is not converted.
    for (const Value& bad : {Value(0), Value("1"), Value(), Value(dec("0.4"))}) {
        sink.clear();
        EXPECT_FALSE(Funkcije::GoSafe(bad, &table, true, &sink));
        ASSERT_EQ(sink.entries().size(), 1);
        EXPECT_TRUE(sink.entries()[0].isError);
        EXPECT_EQ(sink.entries()[0].text, QStringLiteral("9000: A valid numeric parameter must be passed to GoSafe()"));
    }
    EXPECT_EQ(table.moves, 0);

    sink.clear();
    EXPECT_FALSE(Funkcije::GoSafe(1, nullptr, true, &sink));
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_EQ(sink.entries()[0].text, QStringLiteral("GoSafe: No table was specified or the specified table is not open"));
}

TEST(Funkcije, ErrorsGoToTheCurrentSinkWhenNoneIsGiven)
{
    MessageSink mine;
    MessageSink::setCurrent(&mine);
    // Both arguments are unusable, and the message is about the tag name, so the name is checked
    // before the table.
    EXPECT_FALSE(Funkcije::IsTag(Value(), nullptr));
    // The current sink is a pointer to a local object, so it has to be reset before this test
    // returns; otherwise later messages would go to a destroyed sink.
    MessageSink::setCurrent(nullptr);
    ASSERT_EQ(mine.entries().size(), 1);
    EXPECT_EQ(mine.entries()[0].text, QStringLiteral("9000: Must Pass a Tag Name when calling ISTAG()"));
    EXPECT_NE(MessageSink::current(), &mine);
}

TEST(Funkcije, GoSafeOnAnOpenTable)
{
    testsupport::TestDatabase tdb({QStringLiteral(R"J({"name": "stavke", "fields": [
        {"name": "opis", "type": "C", "width": 10}]})J")});
    platform::DataSession s(tdb.db());
    MessageSink sink;
    ASSERT_TRUE(s.use(QStringLiteral("stavke"), QStringLiteral("stavke")));
    platform::Cursor& c = *s.cursor(u"stavke");
    EXPECT_FALSE(Funkcije::GoSafe(s, 1, Value(QStringLiteral("stavke")), true, &sink)) << "no rows";
    EXPECT_TRUE(sink.entries().isEmpty());

    c.setBufferMode(5);
    for (const char* opis : {"prva", "druga", "treca"}) {
        ASSERT_TRUE(c.append());
        c.setValue(u"opis", QString::fromLatin1(opis));
    }
    ASSERT_TRUE(c.commit());
    // Record numbers are read back after the commit instead of being assumed to be 1, 2 and 3.
    QList<qint64> recnos;
    for (c.goTop(); !c.eof(); c.skip())
        recnos << c.recno();
    ASSERT_EQ(recnos.size(), 3);

    // The alias is matched after trimming and without regard to case.
    EXPECT_TRUE(Funkcije::GoSafe(s, Value(static_cast<long long>(recnos[1])), Value(QStringLiteral(" Stavke ")), true, &sink));
    EXPECT_EQ(c.value(u"opis").text().trimmed(), QStringLiteral("druga"));
    // Far enough past the last row that no record can have this number.
    const qint64 beyond = recnos.last() + 1000;
    EXPECT_FALSE(Funkcije::GoSafe(s, Value(static_cast<long long>(beyond)), Value(QStringLiteral("stavke")), true, &sink));
    EXPECT_EQ(c.recno(), recnos[1]) << "back where it was";
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_EQ(sink.entries()[0].text,
              QStringLiteral("Record Number %1 is not available in Alias: STAVKE").arg(beyond));

    // the selected table when none is named; a deleted row cannot be reached
    s.select(u"stavke");
    // Deletes the third row while standing on it. The later attempt to reach it must fail and
    // return to the first row, quietly because messages are switched off in that call.
    ASSERT_TRUE(c.goRecord(recnos[2]));
    ASSERT_TRUE(c.deleteCurrent());
    sink.clear();
    EXPECT_TRUE(Funkcije::GoSafe(s, Value(static_cast<long long>(recnos[0])), Value(), false, &sink));
    EXPECT_EQ(c.value(u"opis").text().trimmed(), QStringLiteral("prva"));
    EXPECT_FALSE(Funkcije::GoSafe(s, Value(static_cast<long long>(recnos[2])), Value(), false, &sink));
    EXPECT_EQ(c.recno(), recnos[0]);
    EXPECT_TRUE(sink.entries().isEmpty());

    // With nothing selected and no alias given there is no table to move in, which gets the same
    // kind of refusal as naming an alias that is not open: one message for each call.
    s.selectNone();
    EXPECT_FALSE(Funkcije::GoSafe(s, 1, Value(), true, &sink));
    EXPECT_FALSE(Funkcije::GoSafe(s, 1, Value(QStringLiteral("nema")), true, &sink));
    ASSERT_EQ(sink.entries().size(), 2);
    EXPECT_EQ(sink.entries()[1].text, QStringLiteral("GoSafe: No table was specified or the specified table is not open"));
}
