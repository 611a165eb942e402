/*
 * Checks the text helpers, mostly by tables of input and expected output: splitting text into an
 * array, coding, blanking or removing line breaks, converting letters between code pages, and
 * listing the text fields of a table definition. Split results go through texts(), which turns
 * them into plain string lists and checks on the way that the cells are text. The tests share no
 * state.
 */
#include "framework/procs/TextUtil.h"

#include <gtest/gtest.h>

using framework::MessageSink;
using framework::TextUtil;
using platform::Value;

namespace {

// The array as text rows, for comparing.
QList<QStringList> texts(const TextUtil::Rows& rows)
{
    QList<QStringList> out;
    for (const auto& r : rows) {
        QStringList l;
        for (const Value& v : r) {
            // A cell filled in for a missing column must be an empty text, not an empty-kind
            // value, so the kind is checked before the text is compared.
            EXPECT_TRUE(v.isText());
            l.append(v.text());
        }
        out.append(l);
    }
    return out;
}

} // namespace

TEST(TextUtil, StringToArrayWithColumns)
{
    struct Case {
        const char* what;
        QString text;
        // An empty-kind colCount leaves the number of columns to the widest row; a number fixes
        // it, cutting longer rows and padding shorter ones.
        Value rowMark, colMark, colCount;
        QList<QStringList> expected;
    };
    // A mark closes the part before it and opens no new one: a/b/ has two columns, and a final row
    // mark adds no row. A part left unclosed still counts, so a/b/c makes three columns and the
    // row d/ is padded with two empty texts. An empty row mark means splitting at line breaks,
    // with CR LF taken as one.
    const Case cases[] = {
        {"delimited memo rows into three columns", "PDV1/25,00/100,00/\rPDV2/ 0,00/0/\r", "", "/", 3,
         {{"PDV1", "25,00", "100,00"}, {"PDV2", " 0,00", "0"}}},
        {"column count from the widest row", "a/b/\rc/\r", "", "/", Value(),
         {{"a", "b"}, {"c", ""}}},
        {"a last part without a final mark is kept", "a/b/c\rd/", "", "/", Value(),
         {{"a", "b", "c"}, {"d", "", ""}}},
        {"parts beyond the count dropped", "a/b/c/", "", "/", 2, {{"a", "b"}}},
        {"inner empty parts count", "a//c/", "", "/", Value(), {{"a", "", "c"}}},
        {"row mark", "a/b;c/d;", ";", "/", Value(), {{"a", "b"}, {"c", "d"}}},
        {"no column mark: whole row in the first column", "a/b\r\nc", "", "", 2, {{"a/b", ""}, {"c", ""}}},
        {"empty text: one empty row", "", "", "/", 3, {{"", "", ""}}},
    };
    for (const Case& c : cases) {
        // The array starts with old content to show that it is replaced.
        TextUtil::Rows a = {{"staro"}};
        ASSERT_TRUE(TextUtil::stringtoarray(c.text, a, c.rowMark, c.colMark, Value(), c.colCount)) << c.what;
        EXPECT_EQ(texts(a), c.expected) << c.what;
    }
}

TEST(TextUtil, StringToArrayAsAList)
{
    TextUtil::Rows a;
    // Without marks each line becomes a row of one cell. CR LF, CR and LF each end a line, the
    // final break adds no row, and the blanks around a stay.
    ASSERT_TRUE(TextUtil::stringtoarray(" a \r\nb\rc\nd\r\n", a));
    EXPECT_EQ(texts(a), (QList<QStringList>{{" a "}, {"b"}, {"c"}, {"d"}}));

    ASSERT_TRUE(TextUtil::stringtoarray("x;y;", a, ";"));
    EXPECT_EQ(texts(a), (QList<QStringList>{{"x"}, {"y"}}));

    ASSERT_TRUE(TextUtil::stringtoarray("x\ry", a, Value(5))); // a row mark that is no text: lines
    EXPECT_EQ(texts(a), (QList<QStringList>{{"x"}, {"y"}}));

    // Even an empty text gives one row, holding one empty text.
    ASSERT_TRUE(TextUtil::stringtoarray("", a));
    EXPECT_EQ(texts(a), (QList<QStringList>{{""}}));
}

TEST(TextUtil, LineBreakHelpers)
{
    const QString two = QStringLiteral("Ilica 1\r\nDvorište");
    EXPECT_EQ(TextUtil::encodeCRLF(two), QStringLiteral("Ilica 1&CR&LFDvorište"));
    EXPECT_EQ(TextUtil::decodeCRLF(TextUtil::encodeCRLF(two)), two);
    // The two codes are decoded independently, so they need not come as a CR LF pair or in that
    // order.
    EXPECT_EQ(TextUtil::decodeCRLF("a&LF&CRb"), QStringLiteral("a\n\rb"));
    // A value's own "&CR" does not survive the pair.
    EXPECT_EQ(TextUtil::decodeCRLF(TextUtil::encodeCRLF("R&CR")), QStringLiteral("R\r"));

    struct Case {
        QString text, toSpace, removed;
    };
    // CR LF in that order becomes one blank, while a lone CR or LF becomes a blank of its own. LF
    // followed by CR is no pair and gives two blanks.
    const Case cases[] = {
        {"a\r\nb", "a b", "ab"},
        {"a\r\rb\n", "a  b ", "ab"},
        {"a\n\rb", "a  b", "ab"},
        {"bez", "bez", "bez"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextUtil::CRLFtoSpace(c.text), c.toSpace);
        EXPECT_EQ(TextUtil::removeCRLF(c.text), c.removed);
    }
}

TEST(TextUtil, CpConvertBetweenEveryPairOfCodes)
{
    // The rows are parallel: the entry at one position must convert into the entry at the same
    // position of the other rows. A new letter has to be added to all three at the same place.
    const QList<int> letters[] = {
        {94, 126, 93, 125, 92, 124, 91, 123, 64, 96},            // 437
        {172, 159, 143, 134, 209, 208, 230, 231, 166, 167},      // 852
        {200, 232, 198, 230, 208, 240, 138, 154, 142, 158},      // 1250
    };
    const QString codes[] = {"437", "852", "1250"};
    // The numbers go in as character values of the string, one character per code, rather than as
    // the Unicode letters they stand for. The plain text around them must come through every
    // conversion unchanged.
    auto textOf = [](const QList<int>& cs) {
        QString s = QStringLiteral("A1 ");
        for (int c : cs)
            s += QChar(char16_t(c));
        return s + QStringLiteral(" z");
    };
    // The pairs include each code page with itself, where the text must come back as it was.
    for (int f = 0; f < 3; ++f)
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ(TextUtil::f_cpconvert(textOf(letters[f]), codes[f], codes[t]), textOf(letters[t]))
                << qPrintable(codes[f]) << " -> " << qPrintable(codes[t]);

    // 230 is both a result and an input here: 134 becomes 230, and 230 becomes 138. Replacing one
    // letter after another over the whole text could turn the first character into 138 as well, so
    // each character must be converted once.
    const QString in = QString(QChar(char16_t(134))) + QChar(char16_t(230));
    const QString out = QString(QChar(char16_t(230))) + QChar(char16_t(138));
    EXPECT_EQ(TextUtil::f_cpconvert(in, "852", "1250"), out);
    EXPECT_EQ(TextUtil::f_cpconvert("[x]", "437"), QStringLiteral("[x]")); // both codes 437
}

TEST(TextUtil, CpConvertFailures)
{
    MessageSink sink;
    // A value that is no text gives an empty result silently, whereas an unknown code page also
    // gives an empty result but reports an error naming the code.
    EXPECT_EQ(TextUtil::f_cpconvert(Value(5), "852", "1250", &sink), QString());
    EXPECT_TRUE(sink.entries().isEmpty());

    EXPECT_EQ(TextUtil::f_cpconvert("abc", "852", "866", &sink), QString());
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_TRUE(sink.entries()[0].isError);
    EXPECT_TRUE(sink.entries()[0].text.contains(u"866"));
}

TEST(TextUtil, NoCPTranAllNamesTheTextFields)
{
    platform::TableDef t;
    for (auto [name, type] : {std::pair{"naziv", platform::FieldType::Character}, {"iznos", platform::FieldType::Numeric},
                              {"napomena", platform::FieldType::Memo}, {"datum", platform::FieldType::Date}}) {
        platform::FieldDef f;
        f.name = QString::fromLatin1(name);
        f.type = type;
        t.fields.append(f);
    }
    // Character and memo fields both count as text, and the names keep the order of the
    // definition. A null table gives an empty list.
    EXPECT_EQ(TextUtil::f_NoCPTranAll(&t), (QStringList{"naziv", "napomena"}));
    EXPECT_TRUE(TextUtil::f_NoCPTranAll(nullptr).isEmpty());
}
