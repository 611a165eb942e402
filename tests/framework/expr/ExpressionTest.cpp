/*
 * Runs expression texts through the parser and evaluator and compares the outcome with a table of
 * expected values or error codes. Most tests hand their table to expectValues or expectErrors,
 * which evaluate one text per row against either a plain ExprContext or the FakeContext that
 * shipment() fills. Names and session settings come from that context, so a test that needs
 * another setting changes the context before running its table. The later tests keep a parsed
 * Expression and use it repeatedly, unbound or bound to a table definition, and compare test()
 * with evaluate().
 */
#include "framework/expr/ExprFunctions.h"
#include "framework/expr/Expression.h"
#include "framework/expr/RowExprContext.h"

#include <QElapsedTimer>
#include <QHash>
#include <gtest/gtest.h>

using namespace framework;
using platform::Decimal;
using platform::Value;
using Code = ExprError::Code;

namespace {

// Goes through decimal text rather than a double, so 150.25 or 0.1 reaches the Value exactly. The
// parse result is dereferenced at once, so the text must be a valid number written with a point.
Value num(const char* text)
{
    return Value(*Decimal::parse(QString::fromLatin1(text)));
}

// Names of a test: "field" for the row being tested, "alias.field" for other aliases.
class FakeContext : public ExprContext {
public:
    // Keys must be lower case: name() lowers the wanted name before the lookup, so a key holding a
    // capital letter would never be found.
    QHash<QString, Value> values;
    // Public so that a test can switch one setting; settings() returns a reference to this member,
    // so the change counts from the next evaluation on.
    platform::SessionSettings session = platform::SessionSettings::setBlock();

    std::optional<Value> name(QStringView alias, QStringView field) const override
    {
        // The field alone is the key for the tested row. Alias FAKTURA_Z with field UQ_ID gives
        // "FAKTURA_Z.UQ_ID", which is then looked up as "faktura_z.uq_id".
        const QString key = alias.isEmpty() ? field.toString() : alias.toString() + u'.' + field.toString();
        auto it = values.find(key.toLower());
        // An absent name is reported as nullopt, which evaluation turns into UndefinedName. That
        // differs from prazno, which is found and holds an empty Value, so that an expression on
        // it yields empty and no error.
        if (it == values.end())
            return std::nullopt;
        return *it;
    }
    const platform::SessionSettings& settings() const override { return session; }
};

// Returned by value, so a test may alter its copy. id_parent equals faktura_z.uq_id but differs
// from pojpos_z.uq_iduzbpos, which gives one join condition that holds and one that does not.
FakeContext shipment()
{
    FakeContext c;
    c.values = {
        {"cid_val", Value("EUR")},
        {"iznos", num("150.25")},
        {"id_parent", Value("0000000042")},
        {"lok", Value(true)},
        {"lne", Value(false)},
        {"prazno", Value()},
        {"faktura_z.uq_id", Value("0000000042")},
        {"pojpos_z.uq_iduzbpos", Value("0000000007")},
    };
    return c;
}

// Prints the kind in front of the text, because a number 12 and a text "12" would otherwise look
// the same in a failure message.
std::string show(const Value& v)
{
    static const platform::SessionSettings s = platform::SessionSettings::setBlock();
    return std::string(Value::kindName(v.kind())) + " '" + s.toText(v).toStdString() + "'";
}

// The expected value is compared with Value's own equality, under which numbers that differ only
// in trailing zeros are equal: the literal 3.50 matches num("3.5").
struct Case {
    const char* text;
    Value expected;
};

// Uses EXPECT and not ASSERT, so a failing row is reported and the rows after it still run.
void expectValues(const std::vector<Case>& cases, const ExprContext& ctx = ExprContext())
{
    for (const Case& c : cases) {
        ExprResult r = Expression::evaluate(QString::fromUtf8(c.text), ctx);
        // Checked apart from the value: a failed evaluation also carries an empty value, so a row
        // that expects Value() would pass on an error if only the values were compared.
        EXPECT_TRUE(r.ok()) << c.text << ": " << r.error.message.toStdString();
        EXPECT_EQ(r.value, c.expected) << c.text << " gave " << show(r.value) << ", wanted " << show(c.expected);
    }
}

struct ErrorCase {
    const char* text;
    Code code;
};

// Checks the whole contract of a failed result and not just its code: the value is empty, the
// result does not count as true, and a message is present.
void expectErrors(const std::vector<ErrorCase>& cases, const ExprContext& ctx = ExprContext())
{
    for (const ErrorCase& c : cases) {
        ExprResult r = Expression::evaluate(QString::fromUtf8(c.text), ctx);
        // The codes are cast to int so that a mismatch prints as two plain numbers.
        EXPECT_EQ(int(r.error.code), int(c.code)) << c.text << " gave " << show(r.value) << " / "
                                                  << r.error.message.toStdString();
        EXPECT_TRUE(r.value.isEmptyKind()) << c.text;
        EXPECT_FALSE(r.isTrue()) << c.text;
        // The message is demanded only of a failed result. A text that unexpectedly succeeds is
        // already reported by the code comparison above.
        EXPECT_TRUE(r.ok() || !r.error.message.isEmpty()) << c.text;
    }
}

} // namespace

// A text may be delimited by single quotes, double quotes or square brackets, so each delimiter
// lets the others stand inside. Dates in braces are read day first, so {01.02.2024} is 1 February,
// while a leading ^ switches to year, month, day. Braces holding nothing, or only blanks and
// points, give an empty date, which is not the same as .NULL.
TEST(Expression, LiteralsOfEveryKind)
{
    expectValues({
        {"12", Value(12)},
        {"3.50", num("3.5")},
        {".5", num("0.5")},
        {"'abc'", Value("abc")},
        {"\"a'b\"", Value("a'b")},
        {"[a\"b]", Value("a\"b")},
        {"''", Value("")},
        {".T.", Value(true)},
        {".f.", Value(false)},
        {".NULL.", Value()},
        {"{01.02.2024}", Value(QDate(2024, 2, 1))},
        {"{^2024-02-01}", Value(QDate(2024, 2, 1))},
        {"{^2024-02-01 10:30}", Value(QDateTime(QDate(2024, 2, 1), QTime(10, 30)))},
        {"{}", Value(QDate())},
        {"{  .  .    }", Value(QDate())},
    });
}

// Operators of equal rank group from the left: 7 - 2 - 1 is 4 and not 6, and 8 / 2 / 2 is 2 and
// not 8. Decimal arithmetic makes 0.1 + 0.2 exactly 0.3.
TEST(Expression, Arithmetic)
{
    // Minus between texts moves the trailing blanks of the left text to the end, so 'ab  ' - 'cd'
    // keeps both blanks after "abcd". A number added to a date counts days: 1 February 2024 plus
    // 29 is 1 March in that leap year, so plus 30 is 2 March. Subtracting two dates gives a number
    // of days, and an empty date stays empty whatever is added.
    expectValues({
        {"1 + 2 * 3", Value(7)},
        {"(1 + 2) * 3", Value(9)},
        {"-2 - -3", Value(1)},
        {"- (2 + 3)", Value(-5)},
        {"+4", Value(4)},
        {"10 / 4", num("2.5")},
        {"0.1 + 0.2 = 0.3", Value(true)},
        {"7 - 2 - 1", Value(4)},
        {"8 / 2 / 2", Value(2)},
        {"'ab' + 'cd'", Value("abcd")},
        {"'ab  ' - 'cd'", Value("abcd  ")},
        {"{01.02.2024} + 30", Value(QDate(2024, 3, 2))},
        {"30 + {01.02.2024}", Value(QDate(2024, 3, 2))},
        {"{01.03.2024} - 1", Value(QDate(2024, 2, 29))},
        {"{01.03.2024} - {01.02.2024}", Value(29)},
        {"{} + 5", Value(QDate())},
    });
}

// With =, the left text has to begin with the right one, so swapping the sides can change the
// answer: 'ABC' = 'AB' holds and 'AB' = 'ABC' does not. The == operator wants the same text,
// blanks included, and <> is the opposite of = and not of ==.
TEST(Expression, ComparisonsOfTextsFollowThePrefixRule)
{
    // Blanks at the end of the right text count as characters to match, which is why 'AB' = 'AB '
    // fails while 'AB  ' = 'AB ' holds. The prefix rule also reaches >= and <=: '20500' <= '20'
    // holds because '20500' begins with '20', although it would sort after it. '2' >= '20' fails,
    // since '2' neither begins with '20' nor sorts after it.
    expectValues({
        {"'ABC' = 'AB'", Value(true)},
        {"'AB' = 'ABC'", Value(false)},
        {"'ABC' = ''", Value(true)},
        {"'AB ' = 'AB'", Value(true)},
        {"'AB' = 'AB '", Value(false)},
        {"'AB  ' = 'AB '", Value(true)},
        {"'ABC' = 'AB '", Value(false)},
        {"'ab' = 'AB'", Value(false)},
        {"'ABC' == 'AB'", Value(false)},
        {"'AB' == 'AB'", Value(true)},
        {"'AB ' == 'AB'", Value(false)},
        {"'ABC' <> 'AB'", Value(false)},
        {"'ABC' != 'ABD'", Value(true)},
        {"'a' < 'b'", Value(true)},
        {"'B' < 'a'", Value(true)},
        {"'b' > 'abc'", Value(true)},
        // a postcode range: both ends take every code that begins with them
        {"'20500' >= '10' AND '20500' <= '20'", Value(true)},
        {"'21000' <= '20'", Value(false)},
        {"'2' >= '20'", Value(false)},
    });
}

// The exact setting changes = into a comparison of whole texts that ignores blanks at the end, so
// 'AB' = 'AB  ' now holds. It leaves == alone, which still tells 'AB ' from 'AB'.
TEST(Expression, ExactSettingComparesWholeTextsWithoutTrailingBlanks)
{
    FakeContext ctx;
    ctx.session.exact = true;
    expectValues({
        {"'ABC' = 'AB'", Value(false)},
        {"'AB' = 'AB  '", Value(true)},
        {"'AB ' == 'AB'", Value(false)},
    },
                 ctx);
}

// An empty date sorts before a real one and equals another empty date. A date and a date with time
// can be compared: 10:00 on 1 February is later than the bare date. Logicals take part in = and <>
// here; ordering them with < is a Kind error in the error table.
TEST(Expression, ComparisonsOfNumbersDatesAndLogicals)
{
    expectValues({
        {"2 < 3", Value(true)},
        {"3 <= 3", Value(true)},
        {"3 >= 4", Value(false)},
        {"3 > -4", Value(true)},
        {"3 = 3.00", Value(true)},
        {"3 == 3.0", Value(true)},
        {"3 <> 3", Value(false)},
        {"3 != 4", Value(true)},
        {"{01.02.2024} < {02.02.2024}", Value(true)},
        {"{} < {01.01.1900}", Value(true)},
        {"{} = {}", Value(true)},
        {"{^2024-02-01 10:00} > {01.02.2024}", Value(true)},
        {".T. = .T.", Value(true)},
        {".T. <> .F.", Value(true)},
    });
}

// NOT binds more loosely than a comparison: NOT 1 = 2 is NOT (1 = 2), since NOT 1 alone would be a
// Kind error. Operators may be written with or without points, even pressed together as in
// .f..OR..t.
TEST(Expression, LogicWithPrecedenceAndShortCircuit)
{
    expectValues({
        {".T. AND .F.", Value(false)},
        {".T. .AND. .T.", Value(true)},
        {".F. or .T.", Value(true)},
        {".f..OR..t.", Value(true)},
        {"NOT .T.", Value(false)},
        {"!.F.", Value(true)},
        {".not. .f.", Value(true)},
        {"NOT 1 = 2", Value(true)},
        {"1 = 1 AND 2 = 3 OR 4 = 4", Value(true)},
        {"1 = 1 AND (2 = 3 OR 4 = 5)", Value(false)},
        // the right side is never evaluated, so it cannot fail
        {".F. AND 1 / 0 = 1", Value(false)},
        {".T. OR 'a' + 1", Value(true)},
    });
}

// Empty passes through arithmetic, comparison and NOT. AND and OR yield empty only when the other
// side does not settle the matter: .NULL. AND .F. is false whatever the empty side might be, while
// .T. AND .NULL. stays open.
TEST(Expression, EmptyValuePropagatesAndLogicIgnoresItWhenDecided)
{
    expectValues({
        {".NULL. + 1", Value()},
        {".NULL. = 1", Value()},
        {"'a' = .NULL.", Value()},
        {"-.NULL.", Value()},
        {"NOT .NULL.", Value()},
        {".F. AND .NULL.", Value(false)},
        {".NULL. AND .F.", Value(false)},
        {".T. OR .NULL.", Value(true)},
        {".T. AND .NULL.", Value()},
        {"prazno = 1", Value()},
    },
                 shipment());
    // Here evaluate() gives an empty value without an error, and test() has to turn that into a
    // plain false.
    EXPECT_FALSE(Expression::parse("prazno = 1").test(shipment())) << "an empty condition does not hold";
}

// The points in lok.AND.lne must be read as an operator and not as alias and field, or the name
// lookup would fail. In the row with .or., the comparison with pojpos_z fails and the one with
// faktura_z decides.
TEST(Expression, NamesOfTheRowAndOfOtherAliasesIgnoreCase)
{
    expectValues({
        {"cid_val = 'EU'", Value(true)},
        {"CID_VAL == 'EUR'", Value(true)},
        {"iznos > 100", Value(true)},
        {"cid_val = 'EUR' AND iznos > 100", Value(true)},
        {"ID_PARENT=FAKTURA_Z.UQ_ID", Value(true)},
        {"id_parent = Pojpos_Z.Uq_IdUzbPos .or. id_parent = faktura_z.uq_id", Value(true)},
        {"lok.AND.lne", Value(false)},
        {"lok.or.lne", Value(true)},
        {"faktura_z.uq_id", Value("0000000042")},
    },
                 shipment());
}

// Tells faults found in the text from faults found while calculating. The literal {31.02.2024} is
// a Syntax error because the literal itself names no real day, whereas DATE(2024, 2, 30) is a
// well-formed call and fails with Argument.
TEST(Expression, ErrorsAreValuesNeverExceptions)
{
    // Names are supplied by shipment(), so cid_val = 1 reaches the comparison and fails on the
    // kinds, and iznos - iznos is a divisor that becomes zero only when calculated. The text size
    // limit lies below the 10,000,000 blanks asked of SPACE here, but admits the 4,000,000
    // characters that the step budget test builds.
    expectErrors({
        {"", Code::Syntax},
        {"   ", Code::Syntax},
        {"1 +", Code::Syntax},
        {"(1", Code::Syntax},
        {"1)", Code::Syntax},
        {"1 2", Code::Syntax},
        {"'abc", Code::Syntax},
        {"[abc", Code::Syntax},
        {"{01.02.2024", Code::Syntax},
        {"{31.02.2024}", Code::Syntax},
        {"1 # 2", Code::Syntax},
        {"#KG# > 100", Code::Syntax},
        {"a = 1; b = 2", Code::Syntax},
        {"x := 1", Code::Syntax},
        {"LEFT('a', 1", Code::Syntax},
        {"faktura_z.LEFT('a', 1)", Code::Syntax},
        {"nepoznato = 1", Code::UndefinedName},
        {"faktura_z.nema = 1", Code::UndefinedName},
        {"nema.uq_id = 1", Code::UndefinedName},
        {"EVALUATE('1')", Code::UnknownFunction},
        {"LEFT('a')", Code::ArgumentCount},
        {"IIF(.T., 1)", Code::ArgumentCount},
        {"1 + 'a'", Code::Kind},
        {"'a' * 2", Code::Kind},
        {"'a' < 1", Code::Kind},
        {"cid_val = 1", Code::Kind},
        {".T. < .F.", Code::Kind},
        {"1 AND .T.", Code::Kind},
        {"NOT 1", Code::Kind},
        {"-'a'", Code::Kind},
        {"{01.01.2024} + {01.01.2024}", Code::Kind},
        {"IIF(1, 2, 3)", Code::Kind},
        {"UPPER(1)", Code::Kind},
        {"MAX(1, 'a')", Code::Kind},
        {"1 / 0", Code::DivisionByZero},
        {"iznos / (iznos - iznos)", Code::DivisionByZero},
        {"MOD(1, 0)", Code::DivisionByZero},
        {"SUBSTR('abc', 0)", Code::Argument},
        {"ROUND(1, 40)", Code::Argument},
        {"DATE(2024, 2, 30)", Code::Argument},
        {"TRANSFORM(1, 'XX')", Code::Argument},
        {"99999999999999999999999999999999999999999", Code::Overflow},
        {"REPLICATE('x', 100000000)", Code::Overflow},
        {"SPACE(10000000)", Code::Overflow},
        {"10000000000000000000 * 10000000000000000000 * 10", Code::Overflow},
    },
                 shipment());
}

TEST(Expression, ErrorsTellWhereAndWhat)
{
    ExprResult r = Expression::evaluate("iznos + 'x'", shipment());
    EXPECT_EQ(r.error.code, Code::Kind);
    // Positions count from 1 and point at the operator for a kind error: "iznos" takes 1 to 5, the
    // blank is 6 and the plus sign is 7.
    EXPECT_EQ(r.error.position, 7);
    EXPECT_TRUE(r.error.message.contains(u"broj")) << r.error.message.toStdString();
    EXPECT_TRUE(r.error.message.contains(u"tekst")) << r.error.message.toStdString();

    r = Expression::evaluate("cid_val = nema", shipment());
    // For an unknown name the position is that of its first letter. "cid_val = " fills places 1 to
    // 10, so nema starts at 11. The message shows the name in capitals although it was typed in
    // small letters.
    EXPECT_EQ(r.error.position, 11);
    EXPECT_TRUE(r.error.message.contains(u"NEMA"));
}

// Each limit has its own error code, and a long or deeply nested text must end in that code and
// not in an exhausted stack or a long wait.
TEST(Expression, HostileTextsAreRefusedQuickly)
{
    QElapsedTimer t;
    t.start();
    struct Bound {
        QString text;
        Code code;
    };
    // A million brackets give TooLong and not TooDeep, so length is judged before nesting.
    // Brackets, NOT, minus signs and calls are each refused at 65 levels. A chain of 300 additions
    // is also TooDeep without a single bracket. The last text is only some 620 characters long, so
    // it passes the length limit and is stopped by the work it causes.
    const QList<Bound> cases = {
        {QString(1'000'000, u'('), Code::TooLong},
        {QString(4001, u'1'), Code::TooLong},
        {QString(65, u'(') + u'1' + QString(65, u')'), Code::TooDeep},
        {QStringLiteral("NOT ").repeated(65) + QStringLiteral(".T."), Code::TooDeep},
        {QString(65, u'-') + u'1', Code::TooDeep},
        {QStringLiteral("ABS(").repeated(65) + u'1' + QString(65, u')'), Code::TooDeep},
        {u'1' + QStringLiteral("+1").repeated(300), Code::TooDeep},
        // every text made costs steps: sixteen texts of 4M characters are over the budget
        {QStringLiteral("LEN(REPLICATE('x', 4000000)) + ").repeated(20) + u'0', Code::TooManySteps},
    };
    for (const Bound& b : cases) {
        ExprResult r = Expression::evaluate(b.text, ExprContext());
        EXPECT_EQ(int(r.error.code), int(b.code)) << b.text.left(60).toStdString();
    }
    // The clock covers the whole list of refused texts together, in milliseconds, and is read
    // before the accepted texts below are run.
    EXPECT_LT(t.elapsed(), 3000);

    expectValues({
        {"((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))",
         Value(1)},
    });
    // The accepted side of the chain limit: 200 additions to 1 still calculate, giving 201, while
    // 300 are refused above.
    EXPECT_EQ(Expression::evaluate(u'1' + QStringLiteral("+1").repeated(200), ExprContext()).value, Value(201));
    // These 500 ORs make 3503 characters, below the length limit. They would be too deep if each
    // OR added a level in the way a plus sign does.
    EXPECT_EQ(Expression::evaluate(QStringLiteral("1=1 OR ").repeated(500) + QStringLiteral("1=1"), ExprContext())
                  .value,
              Value(true))
        << "long OR lists stay flat";
}

// Text results use the default session settings, hence the decimal comma in TRANSFORM(1.5).
// Positions count from 1 and AT returns 0 when nothing is found. SUBSTR past the end gives an
// empty text, although a start of 0 is an Argument error. IIF and NVL leave the unused argument
// alone, so the 1 / 0 in their rows does no harm. INLIST and BETWEEN follow the prefix rule, so
// 'EUR' is found by 'EU'.
TEST(Expression, Functions)
{
    // ROUND takes halves away from zero, so -2.345 becomes -2.35. MOD takes the sign of the
    // divisor: -7 lies 2 above -9, so MOD(-7, 3) is 2, and MOD(7, -3) is 7 - 9 = -2. STR gives up
    // decimals before it gives up the number: 1.25 does not fit 3 places and becomes "1,3", while
    // 123456 cannot fit and turns into asterisks. GOMONTH falls back to the last day of a shorter
    // month. PADC puts the odd filler on the right.
    expectValues({
        {"ALLTRIM('  a b  ')", Value("a b")},
        {"LTRIM('  a ')", Value("a ")},
        {"RTRIM('  a  ')", Value("  a")},
        {"TRIM('a  ')", Value("a")},
        {"UPPER('čab')", Value("ČAB")},
        {"lower('AB')", Value("ab")},
        {"LEFT('abc', 2)", Value("ab")},
        {"LEFT('abc', -1)", Value("")},
        {"RIGHT('abc', 2)", Value("bc")},
        {"RIGHT('abc', 9)", Value("abc")},
        {"SUBSTR('abcdef', 2, 3)", Value("bcd")},
        {"SUBSTR('abc', 2)", Value("bc")},
        {"SUBSTR('abc', 5)", Value("")},
        {"PADL('7', 3, '0')", Value("007")},
        {"PADL(7, 3, '0')", Value("007")},
        {"PADR('ab', 4)", Value("ab  ")},
        {"PADR('abcdef', 3)", Value("abc")},
        {"PADC('a', 4, '*')", Value("*a**")},
        {"LEN('abc ')", Value(4)},
        {"AT('b', 'abcb')", Value(2)},
        {"AT('b', 'abcb', 2)", Value(4)},
        {"AT('x', 'abc')", Value(0)},
        {"ATC('B', 'abc')", Value(2)},
        {"STRTRAN('a-b-c', '-', '+')", Value("a+b+c")},
        {"STRTRAN('a-b', '-')", Value("ab")},
        {"SPACE(3)", Value("   ")},
        {"REPLICATE('ab', 3)", Value("ababab")},
        {"CHR(65) + CHR(268)", Value("AČ")},
        {"ASC('A')", Value(65)},
        {"TRANSFORM(1.5)", Value("1,5")},
        {"TRANSFORM(1234.5, '99,999.99')", Value(" 1.234,50")},
        {"TRANSFORM(123456, '999')", Value("***")},
        {"TRANSFORM('ab', '@!')", Value("AB")},
        {"TRANSFORM(.T.)", Value(".T.")},
        {"TRANSFORM({01.02.2024})", Value("01.02.2024")},
        {"TRANSFORM(.NULL.)", Value(".NULL.")},
        {"ROUND(2.345, 2)", num("2.35")},
        {"ROUND(-2.345, 2)", num("-2.35")},
        {"ROUND(1250, -2)", Value(1300)},
        {"INT(-2.7)", Value(-2)},
        {"ABS(-3)", Value(3)},
        {"CEILING(2.1)", Value(3)},
        {"CEILING(-2.1)", Value(-2)},
        {"FLOOR(-2.1)", Value(-3)},
        {"FLOOR(2)", Value(2)},
        {"MOD(7, 3)", Value(1)},
        {"MOD(-7, 3)", Value(2)},
        {"MOD(7, -3)", Value(-2)},
        {"MOD(5.5, 2)", num("1.5")},
        {"VAL('12,5 kg')", num("12.5")},
        {"VAL('abc')", Value(0)},
        {"STR(12.345, 8, 2)", Value("   12,35")},
        {"STR(5)", Value("         5")},
        {"STR(1.25, 3, 2)", Value("1,3")},
        {"STR(123456, 3)", Value("***")},
        {"DATE(2024, 2, 29)", Value(QDate(2024, 2, 29))},
        {"DTOC({01.02.2024})", Value("01.02.2024")},
        {"DTOC({01.02.2024}, 1)", Value("20240201")},
        {"DTOS({^2024-02-01})", Value("20240201")},
        {"DTOS({})", Value("        ")},
        {"CTOD('1.2.2024')", Value(QDate(2024, 2, 1))},
        {"CTOD('x')", Value(QDate())},
        {"YEAR({01.02.2024})", Value(2024)},
        {"MONTH({01.02.2024})", Value(2)},
        {"DAY({01.02.2024})", Value(1)},
        {"YEAR({})", Value(0)},
        {"GOMONTH({31.01.2024}, 1)", Value(QDate(2024, 2, 29))},
        {"GOMONTH({31.03.2024}, -1)", Value(QDate(2024, 2, 29))},
        {"IIF(.T., 1, 2)", Value(1)},
        {"IIF(.F., 1 / 0, 'b')", Value("b")},
        {"IIF(.NULL., 1, 2)", Value(2)},
        {"EMPTY('  ')", Value(true)},
        {"EMPTY(0)", Value(true)},
        {"EMPTY({})", Value(true)},
        {"EMPTY(.F.)", Value(true)},
        {"EMPTY(.NULL.)", Value(true)},
        {"EMPTY('a')", Value(false)},
        {"ISNULL(.NULL.)", Value(true)},
        {"ISNULL(0)", Value(false)},
        {"NVL(.NULL., 5)", Value(5)},
        {"NVL(3, 1 / 0)", Value(3)},
        {"BETWEEN(5, 1, 10)", Value(true)},
        {"BETWEEN(11, 1, 10)", Value(false)},
        {"BETWEEN('20500', '10', '20')", Value(true)},
        {"INLIST('EUR', 'USD', 'EU')", Value(true)},
        {"INLIST(3, 1, 2)", Value(false)},
        {"MAX(1, 5, 3)", Value(5)},
        {"MIN('b', 'a', 'c')", Value("a")},
        {"MAX({01.01.2024}, {02.01.2024})", Value(QDate(2024, 1, 2))},
        {"MAX(1, .NULL.)", Value()},
        {"VARTYPE('a') + VARTYPE(1) + VARTYPE({}) + VARTYPE(.T.) + VARTYPE(.NULL.)", Value("CNDLX")},
        {"UPPER(.NULL.)", Value()},
    });
    // DATE() without arguments has no fixed answer, so the expected date is taken from the clock
    // right after the evaluation.
    ExprResult today = Expression::evaluate("DATE()", ExprContext());
    EXPECT_EQ(today.value, Value(QDate::currentDate()));
}

// Walks the function table itself, so a new entry is checked for a unique name, a sensible
// argument range and a callable without being listed here.
TEST(Expression, FunctionTableIsCompleteAndNamesAreUnique)
{
    QStringList seen;
    for (const ExprFunction& f : ExprFunctions::all()) {
        const QString name = QString::fromLatin1(f.name);
        EXPECT_FALSE(seen.contains(name)) << f.name;
        seen << name;
        // Compares addresses, not contents: find() must return the very entry of the table, and
        // must accept the name in small letters.
        EXPECT_EQ(ExprFunctions::find(name.toLower()), &f);
        EXPECT_LE(f.minArgs, f.maxArgs) << f.name;
        EXPECT_NE(f.call, nullptr) << f.name;
    }
    for (const char* wanted : {"ALLTRIM", "TRIM",  "RTRIM",   "LTRIM", "UPPER",     "LOWER",    "LEFT",  "RIGHT",
                               "SUBSTR",  "PADL",  "PADR",    "LEN",   "AT",        "EMPTY",    "IIF",   "ROUND",
                               "INT",     "ABS",   "VAL",     "STR",   "DATE",      "DTOC",     "CTOD",  "DTOS",
                               "YEAR",    "MONTH", "DAY",     "BETWEEN", "INLIST",  "NVL",      "MAX",   "MIN",
                               "SPACE",   "REPLICATE", "TRANSFORM"})
        EXPECT_TRUE(seen.contains(QLatin1StringView(wanted))) << wanted;
    // Functions that run text as code, move a record pointer or touch files must stay unknown to
    // expressions; looking one up has to give null.
    for (const char* never : {"EVALUATE", "EXECSCRIPT", "SELECT", "GO", "SEEK", "USE", "FILETOSTR", "STRTOFILE"})
        EXPECT_EQ(ExprFunctions::find(QLatin1StringView(never).toString()), nullptr) << never;
}

// A NAD text as ArrayToNad writes it: lines joined by CR, line breaks as &CR&LF.
TEST(Expression, NadToTextTakesOneFieldOfANadText)
{
    // This is expression source and not the finished text: the quoted pieces and CHR calls are
    // joined only when the expression is evaluated. Fields end in CR, in CR with LF, and in LF
    // alone, so all three line ends are covered.
    const QString nad = QStringLiteral("'NAZIV=Sava d.d.' + CHR(13) + '  SJEDPB=  10000  ' + CHR(13) + "
                                       "'SJEDADR=Ilica 1&CR&LFdvorište' + CHR(13) + CHR(10) + 'SIF_DRZAVE=HR' + CHR(10) + "
                                       "'SIF_DRZAVE_2=SI' + CHR(13) + 'PRAZNO='");
    // The name is also expression source, so it carries its own quotes. That lets .NULL. be passed
    // in the same column.
    struct Case {
        const char* name;
        Value want;
    };
    // Blanks around the field name are ignored, both in the text and in the argument. Blanks at
    // the end of a value are dropped, so "  10000  " comes back as "  10000". An unknown name and
    // a field without content both give an empty text; only an empty name argument gives an empty
    // value.
    const QList<Case> cases = {
        {"'NAZIV'", Value("Sava d.d.")},
        {"'SJEDPB'", Value("  10000")},             // leading blanks of the value stay
        {"' SJEDPB '", Value("  10000")},
        {"'SJEDADR'", Value("Ilica 1\r\ndvorište")},
        {"'SIF_DRZAVE'", Value("HR")},               // not the longer field after it
        {"'SIF'", Value("")},                        // a name matches a whole field only
        {"'naziv'", Value("")},                      // letter case counts
        {"'PRAZNO'", Value("")},
        {"''", Value("")},
        {".NULL.", Value()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Both texts are passed to one arg() call, which fills the two places in a single pass, so
        // nothing inside the first text is taken for a place marker.
        ExprResult r = Expression::evaluate(QStringLiteral("NADTOTEXT(%1, %2)").arg(nad, QString::fromUtf8(k.name)),
                                            ExprContext());
        EXPECT_TRUE(r.ok()) << r.error.message.toStdString();
        EXPECT_EQ(r.value, k.want);
    }
    EXPECT_EQ(Expression::evaluate(QStringLiteral("NADTOTEXT('', 'NAZIV')"), ExprContext()).value, Value(""));
    EXPECT_FALSE(Expression::evaluate(QStringLiteral("NADTOTEXT(1, 'NAZIV')"), ExprContext()).ok());
    EXPECT_FALSE(Expression::evaluate(QStringLiteral("NADTOTEXT('NAZIV=x')"), ExprContext()).ok());
}

// The point setting governs texts read by VAL and written by TRANSFORM and STR. Number literals in
// the expression keep the point in either case: TRANSFORM(1.5) gave "1,5" under the default
// settings.
TEST(Expression, SessionSettingsGovernConversions)
{
    FakeContext ctx;
    ctx.session.point = u'.';
    expectValues({
        {"VAL('12.5')", num("12.5")},
        {"TRANSFORM(1.5)", Value("1.5")},
        {"STR(2.5, 4, 1)", Value(" 2.5")},
    },
                 ctx);
}

TEST(Expression, ParsedOnceEvaluatedOverManyRowsAndBoundByFieldIndex)
{
    platform::TableDef def;
    def.name = QStringLiteral("faktura_s");
    for (const char* f : {"id_parent", "cid_val", "iznos"}) {
        platform::FieldDef fd;
        fd.name = QString::fromLatin1(f);
        def.fields << fd;
    }
    FakeContext others = shipment();
    Expression e = Expression::parse("CID_VAL = 'EUR' AND iznos > 100 AND id_parent = faktura_z.uq_id");
    ASSERT_TRUE(e.isValid());
    // Names come back in small letters and in the order they appear in the text. faktura_z.uq_id
    // is left out, because it belongs to another alias.
    EXPECT_EQ(e.fieldNames(), (QStringList{"cid_val", "iznos", "id_parent"}));

    // Binding is done on a copy so that the loop below can run the bound and the unbound form over
    // the same rows and expect the same answer.
    Expression bound = e;
    bound.bind(def);
    EXPECT_TRUE(bound.isBound());
    EXPECT_FALSE(e.isBound()) << "a copy binds on its own";
    EXPECT_TRUE(bound.unresolvedName().isEmpty());

    // The values must stand in the order of def.fields, that is id_parent, cid_val, iznos, because
    // a row finds a field's value by its index.
    struct RowCase {
        QList<Value> values;
        bool holds;
    };
    // Each failing row breaks one condition: 100 is not above 100, USD is not EUR, and the key
    // ending in 41 differs from the one in faktura_z. In the last row, comparing the number 12
    // with a text is a Kind error, which test() reports as false.
    const QList<RowCase> rows = {
        {{Value("0000000042"), Value("EUR"), num("100.01")}, true},
        {{Value("0000000042"), Value("EUR"), Value(100)}, false},
        {{Value("0000000042"), Value("USD"), Value(500)}, false},
        {{Value("0000000041"), Value("EUR"), Value(500)}, false},
        {{Value("0000000042"), Value(12), Value(500)}, false},   // an error: the row does not hold
    };
    // Names without an alias, or with faktura_s, are read from the current row; names of other
    // aliases are passed on to others.
    RowExprContext ctx(&others, QStringLiteral("faktura_s"));
    for (const RowCase& rc : rows) {
        platform::ValuesRow row(def, rc.values);
        ctx.setRow(&row);
        EXPECT_EQ(bound.test(ctx), rc.holds) << rc.values[1].text().toStdString();
        EXPECT_EQ(e.test(ctx), rc.holds) << "unbound: read by name";
    }

    // a row of another definition is read by name, not by the bound indexes
    platform::TableDef other;
    // The fields stand in reverse order. Read by the bound indexes, iznos would yield the key text
    // and the comparison with 100 would fail, so a true result proves that the names were used.
    for (const char* f : {"iznos", "cid_val", "id_parent"}) {
        platform::FieldDef fd;
        fd.name = QString::fromLatin1(f);
        other.fields << fd;
    }
    const QList<Value> values = {Value(500), Value("EUR"), Value("0000000042")};
    platform::ValuesRow row(other, values);
    ctx.setRow(&row);
    EXPECT_TRUE(bound.test(ctx));

    // the own alias names the row being tested
    EXPECT_TRUE(Expression::parse("faktura_s.cid_val = 'EUR'").test(ctx));

    Expression missing = Expression::parse("nema = 1");
    // Binding to a table that lacks the field does not stop the program; the name that was not
    // found is kept for the caller to ask about.
    missing.bind(def);
    EXPECT_EQ(missing.unresolvedName(), QStringLiteral("nema"));
}

TEST(Expression, TestHoldsExactlyWhenTheValueIsTrue)
{
    // a condition is tested without making its values: the outcome is that of evaluating it
    FakeContext ctx = shipment();
    // No outcomes are listed, because the two ways of evaluating are checked against each other.
    // The texts mix decided and undecided logic, empty values, wrong kinds on either side of AND
    // and OR, an unknown name and a division by zero.
    for (const char* text :
         {"cid_val = 'EUR' AND iznos > 100", "cid_val = 'EU'", "cid_val == 'EU'", "cid_val <> 'EUR' OR lok",
          ".T. OR 5", "5 OR .T.", ".F. AND 5", "5 AND .F.", "prazno = 1 OR lok", "prazno = 1 AND lok",
          "prazno = 1", "prazno = 1 OR lne", "iznos > 'x'", "iznos > 'x' OR lok", "lok", "lne", "NOT lne",
          "iznos", "iznos >= 150.25 AND iznos <= 150.25 AND iznos < 151", "{01.02.2024} < {02.02.2024}",
          "lok = .T. AND lne = .F.", "faktura_z.uq_id = id_parent", "nema = 1 OR lok", "1/0 > 1"}) {
        const Expression e = Expression::parse(QString::fromUtf8(text));
        EXPECT_EQ(e.test(ctx), e.evaluate(ctx).isTrue()) << text;
    }
}

// An Expression that was never parsed may still be evaluated: it answers with a Syntax error, and
// its root is null.
TEST(Expression, DefaultExpressionIsAnError)
{
    Expression e;
    EXPECT_FALSE(e.isValid());
    EXPECT_EQ(e.evaluate(ExprContext()).error.code, Code::Syntax);
    EXPECT_EQ(e.root(), nullptr);
}
