/*
 * Checks the conversion between settings text, made of name=expression lines, and a two-column
 * array of names and evaluated values. The parsing tests hand in text or a list of lines, compare
 * the returned count, and then render the first rows through rowsOf, so one string comparison
 * covers name, value and kind. A count of 0 means that no setting was found, while -1 means that
 * there was no usable text or no array to fill. Several tests start from an array with old
 * contents, since what happens to those contents is part of the contract. The last test covers the
 * array type itself: resizing, access out of range and text search.
 */
#include "framework/procs/IniString.h"

#include <gtest/gtest.h>

using namespace framework;
using platform::Value;

namespace {

// The filled rows of a settings array as "name=value kind" lines, joined by " | ".
std::string rowsOf(const ValueArray& a, int n)
{
    // Built on the first call and shared by later ones. The display text of a value depends on
    // these settings, so the expected strings in the tests hold for this block only.
    static const platform::SessionSettings s = platform::SessionSettings::setBlock();
    QStringList out;
    // Takes the row count from the caller, because an array can have more rows than settings and
    // the surplus rows are blank.
    for (int r = 0; r < n; ++r) {
        const Value& v = a.at(r, 1);
        // The kind name is appended so that the number 5 and the text "5" do not compare as equal.
        out << a.at(r, 0).text() + u'=' + s.toText(v) + u' ' + QString::fromUtf8(Value::kindName(v.kind()));
    }
    return out.join(QStringLiteral(" | ")).toStdString();
}

std::string joined(const QStringList& rows)
{
    return rows.join(QStringLiteral(" | ")).toStdString();
}

// An array with recognisable old contents, such as Stari0 with 0 and Stari1 with 1. A cell that
// the parser fails to clear, or changes when it should not, then shows up in a comparison.
ValueArray junk(int rows)
{
    ValueArray a(rows, 2);
    for (int r = 0; r < rows; ++r) {
        a.set(r, 0, Value(QStringLiteral("Stari%1").arg(r)));
        a.set(r, 1, Value(r));
    }
    return a;
}

// Grid encloses three lines: a setting with blanks around its parts, the opening marker of Stupac,
// which has no closing one, and a second setting. Top and Left lie outside, so a wrong section
// boundary changes the count.
const char* Sections = "; postavke forme\r\n"
                       "Top=1\r\n"
                       "<Grid>\r\n"
                       "  Height = 19  \r\n"
                       "<Stupac>\r\n"
                       "Width=80\r\n"
                       "</Grid>\r\n"
                       "Left=2\r\n";

} // namespace

TEST(IniString, SettingsAreEvaluatedAndTheRowsAfterThemCarryNone)
{
    ValueArray a = junk(10);
    // Four lines, of which the comment and the empty one yield no setting. The ten old rows
    // therefore shrink to four, one per line, with the two settings moved to the front.
    const QString text = QStringLiteral("; komentar\r\n\r\nInputMask='XXX'\r\nlCanBeEmpty=.t.");
    EXPECT_EQ(IniString::ParseIniStr(text, QString(), QString(), &a), 2);
    EXPECT_EQ(a.rows(), 4);
    EXPECT_EQ(a.cols(), 2);
    EXPECT_EQ(rowsOf(a, 2), joined({"InputMask=XXX tekst", "lCanBeEmpty=.T. logička vrijednost"}));
    // Rows 2 and 3 belonged to the old contents and must come back blank, or a caller that walks
    // the whole array would take them for settings.
    for (int r = 2; r < 4; ++r) {
        EXPECT_TRUE(a.at(r, 0).isBlank()) << "row " << r << " held " << a.at(r, 0).text().toStdString();
        EXPECT_TRUE(a.at(r, 1).isBlank());
    }
}

TEST(IniString, LinesNamesAndValues)
{
    struct Case {
        const char* text;
        QStringList rows;
    };
    // The first case mixes a line feed and a lone carriage return as line ends. In the second, the
    // value is an expression: 2 * 40 is stored as the number 80.
    const Case cases[] = {
        {"Height=19\nMargin=0\rLookup_id='VALUTA'", {"Height=19 broj", "Margin=0 broj", "Lookup_id=VALUTA tekst"}},
        {"  Width =  2 * 40  ", {"Width=80 broj"}},
        // the name ends at the first "=", the expression is all the rest
        {"ShowCriteria='cid_val=\"EUR\"'", {"ShowCriteria=cid_val=\"EUR\" tekst"}},
        {"lJednako=1=1", {"lJednako=.T. logička vrijednost"}},
        {"=5", {"=5 broj"}},
        {"bez znaka jednakosti\r\n;Komentar=1\r\nA=.F.", {"A=.F. logička vrijednost"}},
        // without a section asked for, section lines are lines without "="
        {"<Grid>\nA=1\n</Grid>", {"A=1 broj"}},
    };
    for (const Case& c : cases) {
        ValueArray a;
        // The fourth argument position of the array follows a text that must not influence the
        // result, hence the value passed there.
        const int n = IniString::ParseIniStr(QString::fromUtf8(c.text), QString(), QStringLiteral("ignored"), &a);
        EXPECT_EQ(n, c.rows.size()) << c.text;
        EXPECT_EQ(rowsOf(a, n), joined(c.rows)) << c.text;
    }
}

TEST(IniString, ValueThatCannotBeEvaluatedKeepsItsRowWithFalse)
{
    ValueArray a;
    QList<IniString::EvalError> errors;
    // Three of the four values fail: one lacks its right operand, one is a bare word that no
    // context resolves, and one is empty. Width comes last to show that parsing goes on after a
    // failure.
    const QString text = QStringLiteral("Height=19 +\nCaption=Naslov\nPrazno=\nWidth=5");
    // Failed settings are counted too, so the result is 4 and not 1. Only the error list tells a
    // real .F. from a failed value.
    EXPECT_EQ(IniString::ParseIniStr(text, QString(), QString(), &a, nullptr, &errors), 4);
    EXPECT_EQ(rowsOf(a, 4), joined({"Height=.F. logička vrijednost", "Caption=.F. logička vrijednost",
                                         "Prazno=.F. logička vrijednost", "Width=5 broj"}));
    // The errors are indexed below, so the test must stop here if the list is shorter.
    ASSERT_EQ(errors.size(), 3);
    EXPECT_EQ(errors[0].name, QStringLiteral("Height"));
    EXPECT_EQ(errors[0].error.code, ExprError::Code::Syntax);
    EXPECT_EQ(errors[1].error.code, ExprError::Code::UndefinedName) << "a setting is never run as code";
}

TEST(IniString, NamesInValuesAreReadThroughTheGivenContext)
{
    // A minimal context that knows one name without an alias. Returning nullopt reports a name as
    // undefined, which is different from returning a blank value.
    class Names : public ExprContext {
    public:
        std::optional<Value> name(QStringView alias, QStringView field) const override
        {
            if (alias.isEmpty() && field == u"visina")
                return Value(21);
            return std::nullopt;
        }
    } names;
    ValueArray a;
    // The name yields 21 and the addition is still carried out, so the stored value is the number
    // 22.
    EXPECT_EQ(IniString::ParseIniStr(QStringLiteral("Height=visina + 1"), QString(), QString(), &a, &names), 1);
    EXPECT_EQ(a.at(0, 1), Value(22));
}

TEST(IniString, Sections)
{
    struct Case {
        const char* section;
        int count;
        QStringList rows;
    };
    // Angle brackets and blanks around the requested name make no difference, and a name with
    // nothing left after removing them selects the whole text.
    const Case cases[] = {
        {"Grid", 2, {"Height=19 broj", "Width=80 broj"}},
        {"<Grid>", 2, {"Height=19 broj", "Width=80 broj"}},
        {" <Grid ", 2, {"Height=19 broj", "Width=80 broj"}},
        {"", 4, {"Top=1 broj", "Height=19 broj", "Width=80 broj", "Left=2 broj"}},
        {"<>", 4, {"Top=1 broj", "Height=19 broj", "Width=80 broj", "Left=2 broj"}},
        {"grid", 0, {}},     // markers are compared with their case
        {"Stupac", 0, {}},   // opened but never closed
        {"Nema", 0, {}},
    };
    for (const Case& c : cases) {
        ValueArray a = junk(3);
        // Taken before the call, so that an unsuccessful lookup can be compared with the complete
        // old contents, size included.
        const ValueArray before = a;
        const int n = IniString::ParseIniStr(QString::fromUtf8(Sections), QString::fromUtf8(c.section), QString(), &a);
        EXPECT_EQ(n, c.count) << c.section;
        if (n > 0)
            EXPECT_EQ(rowsOf(a, n), joined(c.rows)) << c.section;
        else
            EXPECT_EQ(a, before) << c.section << ": the array is left as it was";
    }
    ValueArray a;
    EXPECT_EQ(IniString::ParseIniStr(QString::fromUtf8(Sections), QStringLiteral("Grid"), QString(), &a), 2);
    // Grid has two settings but three lines. The row count follows the lines, so the returned
    // count has to be used to know how many rows are filled.
    EXPECT_EQ(a.rows(), 3) << "one row per line of the section";

    // Gives 0 like a section that does not exist, and the setting after the closing marker must
    // not be picked up.
    EXPECT_EQ(IniString::ParseIniStr(QStringLiteral("<S>\n</S>\nA=1"), QStringLiteral("S"), QString(), &a), 0)
        << "an empty section";
}

TEST(IniString, EmptyTextOrMissingArray)
{
    ValueArray a = junk(2);
    const ValueArray before = a;
    // Text made only of blanks, tabs and line ends counts as no text, which gives -1 rather than
    // the 0 of a text without settings.
    for (const char* text : {"", "   ", "\r\n \n\r", " \t "})
        EXPECT_EQ(IniString::ParseIniStr(QString::fromUtf8(text), QString(), QString(), &a), -1) << '"' << text << '"';
    EXPECT_EQ(IniString::ParseIniStr(QStringLiteral("A=1"), QString(), QString(), nullptr), -1);
    EXPECT_EQ(IniString::IniToArray(QStringLiteral(" \r\n"), QString(), QString(), &a), -1);
    EXPECT_EQ(IniString::ParseIniArray({"A=1"}, QString(), QString(), nullptr), -1);
    // One comparison at the end covers the calls above that were given this array: none of them
    // may have touched it.
    EXPECT_EQ(a, before);
}

TEST(IniString, ParseIniArrayMatchesSectionLinesUntrimmed)
{
    ValueArray a;
    const QStringList lines = {"  A=1", "<S>", "  B = 'x' ", "</S>", "C=3"};
    // Only the line between the two markers counts. Its indentation and the blanks around the
    // quotes do not end up in the name or the value.
    EXPECT_EQ(IniString::ParseIniArray(lines, QStringLiteral("S"), QString(), &a), 1);
    EXPECT_EQ(rowsOf(a, 1), joined({"B=x tekst"}));
    // The marker is indented here, and since list elements are matched as they stand, the section
    // is not found.
    EXPECT_EQ(IniString::ParseIniArray({"  <S>", "B=1", "</S>"}, QStringLiteral("S"), QString(), &a), 0);
    // Without a section the two marker lines are skipped for lack of an equals sign, which leaves
    // A, B and C.
    EXPECT_EQ(IniString::ParseIniArray(lines, QString(), QString(), &a), 3);
    // An empty list gives 0, unlike an empty text, which gives -1.
    EXPECT_EQ(IniString::ParseIniArray({}, QString(), QString(), &a), 0);
}

TEST(IniString, IniToArrayCopiesTheRawLines)
{
    ValueArray a;
    // Lines are stored whole in a single column, with outer blanks removed but nothing split or
    // evaluated. The nested marker is therefore a row of its own.
    EXPECT_EQ(IniString::IniToArray(QString::fromUtf8(Sections), QStringLiteral("<Grid>"), QString(), &a), 3);
    EXPECT_EQ(a.cols(), 1);
    EXPECT_EQ(a.at(0, 0), Value("Height = 19"));
    EXPECT_EQ(a.at(1, 0), Value("<Stupac>"));
    EXPECT_EQ(a.at(2, 0), Value("Width=80"));
    // Comments and empty lines are kept here, so the count is 3 where ParseIniStr would return 1
    // for the same text.
    EXPECT_EQ(IniString::IniToArray(QStringLiteral("; c\n\nA=1"), QString(), QString(), &a), 3);
    EXPECT_EQ(a.at(0, 0), Value("; c"));
    EXPECT_EQ(a.at(1, 0), Value(""));
    EXPECT_EQ(IniString::IniToArray(QStringLiteral("A=1"), QStringLiteral("Nema"), QString(), &a), 0);
    EXPECT_EQ(a.rows(), 3) << "left as it was";
}

TEST(IniString, ArraytoiniWritesWhatParseIniStrReadsBack)
{
    ValueArray geometry = ValueArray::fromRows({{Value("Top"), Value(120)},
                                                {Value(" Left "), Value(-4)},
                                                {Value("Visible"), Value(true)},
                                                {Value("lHidden"), Value(false)}});
    const QString ini = IniString::arraytoini(geometry);
    // Names are trimmed and put in upper case, and rows are separated by a lone carriage return
    // with none after the last.
    EXPECT_EQ(ini, QStringLiteral("TOP=120\rLEFT=-4\rVISIBLE=.T.\rLHIDDEN=.F."));

    ValueArray back;
    ASSERT_EQ(IniString::ParseIniStr(ini, QString(), QString(), &back), 4);
    EXPECT_EQ(back, ValueArray::fromRows({{Value("TOP"), Value(120)},
                                          {Value("LEFT"), Value(-4)},
                                          {Value("VISIBLE"), Value(true)},
                                          {Value("LHIDDEN"), Value(false)}}));

    // other values are written as their display text, which does not read back as itself
    ValueArray other = ValueArray::fromRows({{Value("Caption"), Value("Naslov  ")},
                                             {Value("Ratio"), Value(*platform::Decimal::parse(u"1.5"))},
                                             {Value("Od"), Value(QDate(2024, 2, 1))},
                                             {Value("Nista"), Value()}});
    // Trailing blanks are dropped and no quotes are written, so Naslov would be read back as an
    // undefined name. The number gets a decimal comma, which is not the notation the parser is
    // given elsewhere.
    EXPECT_EQ(IniString::arraytoini(other), QStringLiteral("CAPTION=Naslov\rRATIO=1,5\rOD=01.02.2024\rNISTA=.NULL."));
    EXPECT_EQ(IniString::arraytoini(ValueArray()), QString());
}

TEST(ValueArray, ResizeKeepsCellsInPlace)
{
    // The longest row sets the width, and the cell missing from the shorter row becomes an empty
    // value.
    ValueArray a = ValueArray::fromRows({{Value(1), Value(2)}, {Value(3)}});
    EXPECT_EQ(a.rows(), 2);
    EXPECT_EQ(a.cols(), 2);
    EXPECT_TRUE(a.at(1, 1).isEmptyKind());
    // Widening must keep cells by row and column. If the flat order were kept instead, the 3 from
    // row 1, column 0 would land in row 0, column 2.
    a.resize(3, 3);
    EXPECT_EQ(a.at(0, 1), Value(2));
    EXPECT_EQ(a.at(1, 0), Value(3));
    EXPECT_TRUE(a.at(2, 2).isEmptyKind());
    a.resize(1, 1);
    EXPECT_EQ(a.toRows(), (QList<QList<Value>>{{Value(1)}}));
    // Writing outside the array reports false and does not enlarge it, and reading outside gives
    // an empty value.
    EXPECT_FALSE(a.set(5, 0, Value(1)));
    EXPECT_TRUE(a.at(-1, 0).isEmptyKind());
    // The array is one column wide at this point, so a row of three values has to widen it.
    a.appendRow({Value("  Naziv "), Value(7), Value(8)});
    EXPECT_EQ(a.cols(), 3);
    // The search ignores outer blanks and, by default, case. It returns the row index, or -1 when
    // nothing matches.
    EXPECT_EQ(a.findText(0, u"NAZIV"), 1);
    EXPECT_EQ(a.findText(0, u"NAZIV", Qt::CaseSensitive), -1);
}
