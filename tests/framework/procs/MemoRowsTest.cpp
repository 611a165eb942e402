/*
 * Checks the storage of cursor rows as text in a memo, either as delimited lines or as XML, and
 * the reading of that text back into rows. The fixture opens a session on a test database, and its
 * helpers create cursors, fill them and collect their rows as values. Writing and reading move the
 * cursor: a complete write ends after the last row, while a read appends rows and ends on the
 * first one. Many checks therefore depend on the order of calls. Errors come back through an
 * optional text argument, or as entries in a message sink when the static procedures are used.
 */
#include "framework/procs/MemoRows.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using framework::MemoRows;
using framework::MessageSink;
using namespace platform;

namespace {

Decimal dec(const char* s)
{
    return *Decimal::parse(QString::fromLatin1(s));
}

// The session is built from the database member, so that member has to stay declared first. It is
// then also destroyed after the session.
class MemoRowsTest : public ::testing::Test {
protected:
    testsupport::TestDatabase tdb;
    DataSession s{tdb.db()};
    MessageSink sink;
    const MemoRows del{MemoRows::Format::Delimited, QStringLiteral("/")};

    // The goods values of a shipment: amount and currency.
    Cursor& goods()
    {
        // Cursor and first field share one name on purpose of the data, which matters for XML,
        // where the row element and the field element are then called the same. A fatal assertion
        // cannot be used here because the function returns a reference.
        EXPECT_TRUE(s.createCursor(QStringLiteral("fakvri"), {FieldDef::make(QStringLiteral("fakvri"), FieldType::Numeric, 12, 2),
                                                              FieldDef::make(QStringLiteral("cid_val"), FieldType::Character, 3)}));
        return *s.cursor(u"fakvri");
    }
    // One field of every kind.
    Cursor& kinds(const QString& alias = QStringLiteral("vrste"))
    {
        // The alias is a parameter so that a test can hold a source and a target of the same
        // structure open together.
        EXPECT_TRUE(s.createCursor(alias, {FieldDef::make(QStringLiteral("sifra"), FieldType::Character, 5),
                                           FieldDef::make(QStringLiteral("iznos"), FieldType::Numeric, 8, 2),
                                           FieldDef::make(QStringLiteral("datum"), FieldType::Date),
                                           FieldDef::make(QStringLiteral("fiksno"), FieldType::Logical)}));
        return *s.cursor(alias);
    }
    static void add(Cursor& c, const QList<Value>& values)
    {
        // Fields beyond the given values stay blank, so an empty list adds a blank row. A fatal
        // failure leaves only this helper, and the calling test continues.
        ASSERT_TRUE(c.append());
        for (int i = 0; i < values.size(); ++i)
            ASSERT_TRUE(c.setValue(i, values[i])) << i;
    }
    static QList<QList<Value>> rows(Cursor& c)
    {
        QList<QList<Value>> r;
        // Moves the cursor and leaves it after the last row. A check on the current row has to
        // come before this call.
        for (c.goTop(); !c.eof(); c.skip()) {
            QList<Value> row;
            for (int i = 0; i < c.def().fields.size(); ++i)
                row << c.value(i);
            r << row;
        }
        return r;
    }
};

} // namespace

TEST_F(MemoRowsTest, GoodsValuesAreWrittenByteExact)
{
    Cursor& c = goods();
    add(c, {dec("150.5"), "EUR"});
    add(c, {20, "USD"});
    auto text = del.write(c);
    ASSERT_TRUE(text);
    // Values are padded to the field width: the amount takes 12 characters, right-aligned, and the
    // currency 3. The delimiter also follows the last field, and the line ends with a lone
    // carriage return.
    EXPECT_EQ(*text, QStringLiteral("      150,50/EUR/\r       20,00/USD/\r"));
    EXPECT_TRUE(c.eof()) << "the cursor is left after its last row";
    // The write left the cursor after its last row, so it must be moved back before a row can be
    // deleted.
    c.goTop();
    ASSERT_TRUE(c.deleteCurrent());
    EXPECT_EQ(*del.write(c), QStringLiteral("       20,00/USD/\r")) << "deleted rows are not written";
}

TEST_F(MemoRowsTest, EveryKindRoundTrips)
{
    Cursor& c = kinds();
    add(c, {"ab", dec("-1234.5"), QDate(2024, 3, 15), true});
    add(c, {"  x y", dec("0.05"), QDate(), false});
    add(c, {});
    // A negative amount of exactly 8 characters fills its field with no blank before it. A blank
    // date keeps its points, and logical values are written in lower case.
    const QString expected = QStringLiteral("ab   /-1234,50/15.03.2024/.t./\r"
                                            "  x y/    0,05/  .  .    /.f./\r"
                                            "     /    0,00/  .  .    /.f./\r");
    auto text = del.write(c);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, expected);

    Cursor& back = kinds(QStringLiteral("natrag"));
    ASSERT_TRUE(del.read(back, *text));
    // Has to be checked before rows is called below, because that helper moves the cursor.
    EXPECT_EQ(back.value(1), Value(dec("-1234.5"))) << "the first row is current";
    auto got = rows(back);
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0], rows(c)[0]);
    EXPECT_EQ(got[0][0].text(), QStringLiteral("ab   ")) << "read without its blanks, kept at the field's width";
    EXPECT_EQ(got[1][0].text(), QStringLiteral("x y  ")) << "leading blanks are not kept";
    EXPECT_EQ(got[1][1], Value(dec("0.05")));
    EXPECT_EQ(got[2], rows(c)[2]);
    // Differs from the first text in one place: the leading blanks of the second code were lost on
    // reading, so the text now stands at the left with its padding behind it.
    EXPECT_EQ(*del.write(back), QStringLiteral("ab   /-1234,50/15.03.2024/.t./\r"
                                               "x y  /    0,05/  .  .    /.f./\r"
                                               "     /    0,00/  .  .    /.f./\r"));
}

TEST_F(MemoRowsTest, MalformedLinesReadTolerantly)
{
    struct Case {
        const char* line;
        QList<Value> row;
    };
    // Surplus fields are ignored and missing ones stay blank. A number is read as far as it makes
    // sense: 12kn gives 12, and 1.234,5 stops at the point and gives 1, as grouping is not
    // expected here. Extra decimals are rounded, so -3,456 becomes -3.46. A logical is true if the
    // text contains .t. in either case, so "da" is false.
    const QList<Case> cases = {
        {"AB/12,5/15.03.2024/.t./extra/more/", {"AB   ", dec("12.5"), QDate(2024, 3, 15), true}},
        {"AB/12,5/", {"AB   ", dec("12.5"), QDate(), false}},
        {"AB/12,5", {"AB   ", dec("12.5"), QDate(), false}},
        {"AB/nije broj/nije datum/da/", {"AB   ", dec("0"), QDate(), false}},
        {"AB/12kn/31.02.2024/.T./", {"AB   ", dec("12"), QDate(), true}},
        {"AB/ -3,456 /1.3.2024/x.t.x/", {"AB   ", dec("-3.46"), QDate(2024, 3, 1), true}},
        {"ABCDEFG/1.234,5/", {"ABCDE", dec("1"), QDate(), false}},
        {"//", {"     ", dec("0"), QDate(), false}},
        {"", {"     ", dec("0"), QDate(), false}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        // The next cursor uses the same alias, and each case must start without rows from the one
        // before.
        s.closeAll();
        Cursor& c = kinds();
        ASSERT_TRUE(del.read(c, QString::fromUtf8(k.line)));
        auto got = rows(c);
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got[0], k.row);
    }
}

// Rows kept as values read and write as the cursor does; an empty memo has no row.
TEST_F(MemoRowsTest, RowsOfValuesReadAndWriteAsTheCursor)
{
    // Four rows: a full line with a surplus field, an empty line, a line with an overlong code and
    // an invalid date, and a last line without a line end.
    const QString text = QStringLiteral("AB/12,5/15.03.2024/.t./extra/\r\rABCDEFG/-3,456/x/\nC/");
    Cursor& c = kinds();
    ASSERT_TRUE(del.read(c, text));
    // Copied from the cursor so that both ways of reading work from identical field definitions.
    const QList<FieldDef> fields = c.def().fields;
    const auto values = del.rowsOf(fields, text);
    EXPECT_EQ(values, rows(c));
    auto written = del.textOf(fields, values);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, *del.write(c));
    EXPECT_EQ(del.rowsOf(fields, *written), values) << "what is written reads back the same";
    // Here the two ways differ: the cursor gets one blank row from an empty memo, while the list
    // stays empty.
    EXPECT_TRUE(del.rowsOf(fields, QString()).isEmpty());
    EXPECT_EQ(*del.textOf(fields, {}), QString());

    QString why;
    // The second row contains the delimiter inside a value, so no text is produced. The message
    // counts rows from 1 and names the field in upper case.
    EXPECT_FALSE(del.textOf(fields, {{"A", 1}, {"A/B", 2}}, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("Redak 2, polje SIFRA"))) << why.toStdString();
}

TEST_F(MemoRowsTest, LineEndsAndEmptyMemos)
{
    // A carriage return, a line feed or the pair of both ends one line, and a final line end does
    // not open another row. Two carriage returns in a row do enclose an empty line, hence 3 rows.
    const QList<QPair<QString, int>> cases = {
        {QStringLiteral("1/A/\r2/B/\r"), 2},
        {QStringLiteral("1/A/\r2/B/"), 2},      // the last line without its carriage return
        {QStringLiteral("1/A/\r\n2/B/\r\n"), 2},
        {QStringLiteral("1/A/\n2/B/"), 2},
        {QStringLiteral("  1/A/  \r  2/B/  \r"), 2},
        {QStringLiteral("1/A/\r\r2/B/\r"), 3},  // an empty line is a blank row
        {QString(), 1},                         // an empty memo shows one blank row
        {QStringLiteral("\r"), 1},
    };
    for (const auto& [text, count] : cases) {
        SCOPED_TRACE(text.toStdString());
        s.closeAll();
        Cursor& c = goods();
        ASSERT_TRUE(del.read(c, text));
        auto got = rows(c);
        ASSERT_EQ(got.size(), count);
        // Looks at the last row to make sure that the final line arrived in the right field,
        // whether or not it had a line end. The cases with one row are the blank ones.
        EXPECT_EQ(got.last()[1].text().trimmed(), count == 1 ? QString() : QStringLiteral("B"));
    }
    // writing a blank row back with a rule that needs a filled key gives the empty text
    s.closeAll();
    Cursor& c = goods();
    ASSERT_TRUE(del.read(c, QString()));
    // Both parts of the key must be filled, so the blank row that came from an empty memo fails
    // the condition.
    auto filled = [](const Cursor& row) { return row.value(0).number() > Decimal(0) && !row.value(1).isBlank(); };
    // Leaving out every row is still a successful write: the result is present and holds an empty
    // text.
    EXPECT_EQ(*del.write(c, filled), QString());
    add(c, {dec("5"), "EUR"});
    EXPECT_EQ(*del.write(c, filled), QStringLiteral("        5,00/EUR/\r"));
}

TEST_F(MemoRowsTest, ProceduresWorkOnTheSelectedCursor)
{
    Cursor& c = goods();
    add(c, {1, "HRK"});
    // The blanks around the delimiter are removed before it is used, and the target is whichever
    // cursor is selected in the session.
    ASSERT_TRUE(MemoRows::memotocursor(s, QStringLiteral("2,00/EUR/\r3,00/USD/\r"), QStringLiteral("DEL:"),
                                       QStringLiteral(" / "), &sink));
    auto got = rows(c);
    ASSERT_EQ(got.size(), 3) << "appended after the rows it had";
    EXPECT_EQ(got[1], QList<Value>({dec("2"), "EUR"}));
    c.goTop();
    // Puts the cursor on the last row, so that finding the first one current after the next call
    // proves that the call moved it.
    c.goBottom();
    // The format name is accepted in lower case too, and the empty memo adds a blank row, the
    // fourth line of the text expected below.
    ASSERT_TRUE(MemoRows::memotocursor(s, QString(), QStringLiteral("del:"), QStringLiteral("/"), &sink));
    EXPECT_EQ(c.value(1).text(), QStringLiteral("HRK")) << "the first row is current";
    auto text = MemoRows::CursorToMemo(s, QString(), QStringLiteral("DEL:"), QStringLiteral("/"), &sink);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, QStringLiteral("        1,00/HRK/\r        2,00/EUR/\r        3,00/USD/\r        0,00/   /\r"));
    EXPECT_TRUE(c.eof());
    EXPECT_TRUE(sink.entries().isEmpty());

    // Four refusals follow, each with its own cause: an unknown format, an empty format, a blank
    // delimiter and no selected cursor. Each one leaves a single error in the sink, which gives
    // the count of 4.
    EXPECT_FALSE(MemoRows::memotocursor(s, QStringLiteral("1/"), QStringLiteral("CSV:"), QStringLiteral("/"), &sink));
    EXPECT_FALSE(MemoRows::CursorToMemo(s, QString(), QStringLiteral(""), QStringLiteral("/"), &sink));
    EXPECT_FALSE(MemoRows::memotocursor(s, QStringLiteral("1/"), QStringLiteral("DEL:"), QStringLiteral("  "), &sink));
    // Only the selection is removed. The cursor stays open, so its rows can still be counted at
    // the end.
    s.selectNone();
    EXPECT_FALSE(MemoRows::memotocursor(s, QStringLiteral("1/"), QStringLiteral("DEL:"), QStringLiteral("/"), &sink));
    ASSERT_EQ(sink.entries().size(), 4);
    for (const auto& e : sink.entries())
        EXPECT_TRUE(e.isError);
    EXPECT_EQ(rows(c).size(), 4) << "a refused call appends nothing";
}

TEST_F(MemoRowsTest, ValuesThatWouldShiftTheColumnsAreRefused)
{
    struct Case {
        Value value;
        const char* delimiter;
        const char* says;   // empty: accepted
    };
    // The rule looks at the text as it would be written, not at the stored value. The number 1.5
    // is refused with a comma as delimiter because it is written 1,50, and a date is refused with
    // a point. Line breaks are refused whatever the delimiter, as they would split the row.
    const QList<Case> cases = {
        {"EUR", "/", ""},
        {"A/B", "/", "\"/\""},
        {"A/B", " / ", "\"/\""},
        {"A;B", "/", ""},
        {"A\rB", "/", "prijelom retka"},
        {"A\nB", "/", "prijelom retka"},
        {dec("1.5"), ",", "\",\""},             // the decimal comma
        {QDate(2024, 3, 15), ".", "\".\""},
        {dec("1.5"), "/", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.delimiter);
        const QString why = MemoRows::refusal(k.value, QString::fromLatin1(k.delimiter));
        if (*k.says == 0)
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        else
            EXPECT_TRUE(why.contains(QString::fromUtf8(k.says))) << why.toStdString();
    }

    Cursor& c = goods();
    add(c, {1, "EUR"});
    add(c, {2, "A/B"});
    QString why;
    // The first row is valid, but the write as a whole gives no text because of the second.
    EXPECT_FALSE(del.write(c, {}, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("Redak 2, polje CID_VAL"))) << why.toStdString();
    // The write stops at the refused row and does not run to the end, so a caller can go straight
    // to the value concerned.
    EXPECT_EQ(c.value(1).text(), QStringLiteral("A/B")) << "the offending row is current";
    EXPECT_FALSE(MemoRows::CursorToMemo(s, QString(), QStringLiteral("DEL:"), QStringLiteral("/"), &sink));
    ASSERT_EQ(sink.entries().size(), 1);
    // The procedure passes the reason on to the sink, so the field name must appear there as well.
    EXPECT_TRUE(sink.entries()[0].text.contains(QStringLiteral("CID_VAL")));
    // a row the rule leaves out does not stop the write
    auto text = del.write(c, [](const Cursor& row) { return row.value(1).text().trimmed() != u"A/B"; });
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, QStringLiteral("        1,00/EUR/\r"));
}

TEST_F(MemoRowsTest, XmlRowsRoundTripEveryValue)
{
    // XML needs no delimiter, and values that the delimited format refuses can be stored.
    const MemoRows xml(MemoRows::Format::Xml, QString());
    Cursor& c = goods();
    add(c, {dec("150.5"), "EUR"});
    add(c, {20, "U&<"});
    auto text = xml.write(c);
    ASSERT_TRUE(text);
    // Numbers are written with a decimal point and without padding, unlike in the delimited
    // format. The row element takes the name of the cursor, and special characters are escaped, so
    // U&< stays three characters long after reading.
    EXPECT_EQ(*text, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                                    "<data>\r\n"
                                    "\t<fakvri>\r\n\t\t<fakvri>150.50</fakvri>\r\n\t\t<cid_val>EUR</cid_val>\r\n\t</fakvri>\r\n"
                                    "\t<fakvri>\r\n\t\t<fakvri>20.00</fakvri>\r\n\t\t<cid_val>U&amp;&lt;</cid_val>\r\n\t</fakvri>\r\n"
                                    "</data>\r\n"));

    ASSERT_TRUE(s.createCursor(QStringLiteral("sve"), {FieldDef::make(QStringLiteral("sifra"), FieldType::Character, 5),
                                                       FieldDef::make(QStringLiteral("iznos"), FieldType::Numeric, 8, 2),
                                                       FieldDef::make(QStringLiteral("datum"), FieldType::Date),
                                                       FieldDef::make(QStringLiteral("fiksno"), FieldType::Logical),
                                                       FieldDef::make(QStringLiteral("opis"), FieldType::Memo)}));
    Cursor& all = *s.cursor(u"sve");
    // The memo text combines a Windows line end with the sequence that closes a CDATA section, the
    // two things a plain CDATA block cannot carry unchanged.
    add(all, {"a/b", dec("-1.25"), QDate(2024, 2, 29), true, "prvi\r\nredak ]]> <&>"});
    add(all, {});
    auto x = xml.write(all);
    ASSERT_TRUE(x);
    // An XML reader turns a raw carriage return and line feed into one line feed, so the carriage
    // return is written as a character reference outside the CDATA section. The closing sequence
    // is split over two sections for the same reason: neither part may end the block early.
    EXPECT_TRUE(x->contains(QStringLiteral("<![CDATA[prvi]]>&#13;<![CDATA[\nredak ]]]]><![CDATA[> <&>]]>")));
    all.goTop();
    // Taken before the read, because the same cursor serves as source and target.
    const auto before = rows(all);
    ASSERT_TRUE(xml.read(all, *x));
    const auto after = rows(all);
    ASSERT_EQ(after.size(), 4) << "read rows are appended";
    // Rows 0 and 1 are the originals, and rows 2 and 3 are the ones read back.
    EXPECT_EQ(after.mid(2), before);
}

TEST_F(MemoRowsTest, XmlRowsReadTolerantlyAndRefuseBrokenText)
{
    const MemoRows xml(MemoRows::Format::Xml, QString());
    Cursor& c = goods();
    // Field elements match without regard to case, row elements may have any name here, and the
    // schema and the unknown element add nothing. A decimal comma is accepted although the writer
    // uses a point. Fields that a row lacks stay blank, which gives 0 and three blanks.
    ASSERT_TRUE(xml.read(c, QStringLiteral("<?xml version=\"1.0\"?><VFPData><xsd:schema xmlns:xsd=\"x\"><x/></xsd:schema>"
                                           "<red><CID_VAL>EUR</CID_VAL><nepoznato>1</nepoznato></red>"
                                           "<red><fakvri>12,5</fakvri></red></VFPData>")));
    EXPECT_EQ(rows(c), (QList<QList<Value>>{{dec("0"), "EUR"}, {dec("12.5"), "   "}}));
    ASSERT_TRUE(xml.read(c, QStringLiteral("  ")));
    EXPECT_EQ(rows(c).size(), 3) << "an empty memo reads as one blank row";
    QString why;
    // The row element is not closed before the end of the document. Its field is complete by then,
    // so appending rows while reading would leave one behind.
    EXPECT_FALSE(xml.read(c, QStringLiteral("<data><red><fakvri>1</fakvri></data>"), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(rows(c).size(), 3) << "nothing of a broken text is appended";
}
