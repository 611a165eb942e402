/*
 * Splits texts into rows of values, rewrites line breaks, trims blanks and maps letters between
 * character codes. The stringtoarray overloads share rowsOf(), which splits at a given mark or,
 * without one, at line breaks through splitLines(). The functions keep no state between calls; the
 * code tables are constant.
 */
#include "framework/procs/TextUtil.h"

#include <algorithm>
#include <array>

namespace framework {

using platform::Value;

namespace {

// Splits at a mark; an empty rest after the final mark is no part.
QStringList splitParts(const QString& text, const QString& mark)
{
    QStringList parts = text.split(mark);
    // Only one empty part is dropped: "a;b;" gives two parts, while "a;;" gives "a" and an empty
    // one. An empty text still gives one empty part.
    if (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

QStringList rowsOf(const QString& text, const QString& rowMark)
{
    if (!rowMark.isEmpty())
        return splitParts(text, rowMark);
    QStringList rows = TextUtil::splitLines(text);
    if (rows.size() > 1 && rows.last().isEmpty())
        rows.removeLast(); // the line break that ends the last line
    return rows;
}

TextUtil::Rows oneColumn(const QStringList& items)
{
    TextUtil::Rows out;
    out.reserve(items.size());
    for (const QString& s : items)
        out.append(QList<Value>{Value(s)});
    return out;
}

QString markOf(const Value& v)
{
    // A value that is not text gives an empty mark, which callers treat as no mark.
    return v.isText() ? v.text() : QString();
}

// The ten letters in the order of the table, per code.
constexpr std::array<char16_t, 10> code437 = {94, 126, 93, 125, 92, 124, 91, 123, 64, 96};
// The tables must stay aligned, because f_cpconvert pairs their entries by index.
constexpr std::array<char16_t, 10> code852 = {172, 159, 143, 134, 209, 208, 230, 231, 166, 167};
constexpr std::array<char16_t, 10> code1250 = {200, 232, 198, 230, 208, 240, 138, 154, 142, 158};

const std::array<char16_t, 10>* codeTable(const QString& code)
{
    const QString c = TextUtil::trimBlanks(code);
    if (c == u"437")
        return &code437;
    if (c == u"852")
        return &code852;
    if (c == u"1250")
        return &code1250;
    return nullptr;
}

} // namespace

QStringView TextUtil::rtrimBlanks(QStringView s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.first(n);
}

QStringView TextUtil::trimBlanks(QStringView s)
{
    s = rtrimBlanks(s);
    qsizetype from = 0;
    while (from < s.size() && s[from] == u' ')
        ++from;
    return s.sliced(from);
}

QString TextUtil::trimBlanks(const QString& s)
{
    const QStringView v = trimBlanks(QStringView(s));
    // When nothing was trimmed the original string is returned, which shares its data instead of
    // copying it.
    return v.size() == s.size() ? s : v.toString();
}

QString TextUtil::rtrimBlanks(const QString& s)
{
    return s.left(rtrimBlanks(QStringView(s)).size());
}

QString TextUtil::ltrimBlanks(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QStringList TextUtil::splitLines(const QString& text)
{
    QStringList out;
    QString cur;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            out.append(cur);
            cur.clear();
            // Skips the LF of a CR LF pair, which would otherwise add an empty line: "a\r\nb"
            // gives two lines, but "a\n\rb" gives three.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            cur.append(c);
        }
    }
    // The text after the last break is added even when empty, so the result has at least one line;
    // rowsOf() drops that last empty one.
    out.append(cur);
    return out;
}

bool TextUtil::stringtoarray(const QString& text, Rows& array)
{
    array = oneColumn(rowsOf(text, QString()));
    return true;
}

bool TextUtil::stringtoarray(const QString& text, Rows& array, const Value& rowMark)
{
    array = oneColumn(rowsOf(text, markOf(rowMark)));
    return true;
}

bool TextUtil::stringtoarray(const QString& text, Rows& array, const Value& rowMark, const Value& colMark,
                             const Value& /*rowCount*/, const Value& colCount)
{
    const QStringList rows = rowsOf(text, markOf(rowMark));
    const QString mark = markOf(colMark);

    qsizetype given = 0;
    // A count below 1 or one that is not a number leaves given at 0, and the widest row then sets
    // the width. Fractions are cut off: 3.7 asks for 3 columns.
    if (colCount.isNumber() && colCount.number() >= platform::Decimal(1))
        given = qsizetype(colCount.number().truncate(0).toInt64());

    QList<QStringList> cells;
    cells.reserve(rows.size());
    qsizetype columns = given;
    for (const QString& row : rows) {
        QStringList parts = mark.isEmpty() ? QStringList{row} : splitParts(row, mark);
        if (given == 0 && !mark.isEmpty())
            columns = std::max(columns, parts.size());
        cells.append(parts);
    }
    // Without a column mark or count, columns is still 0 here; each row then becomes one cell.
    columns = std::max<qsizetype>(columns, 1);

    array.clear();
    array.reserve(cells.size());
    for (const QStringList& parts : cells) {
        QList<Value> r;
        r.reserve(columns);
        // Every row gets the same width. With two columns, "a,b,c" split at the comma loses "c",
        // and "a" gets an empty second cell.
        for (qsizetype c = 0; c < columns; ++c)
            r.append(Value(c < parts.size() ? parts[c] : QString()));
        array.append(r);
    }
    return true;
}

QString TextUtil::encodeCRLF(const QString& text)
{
    QString s = text;
    s.replace(u'\r', QStringLiteral("&CR"));
    s.replace(u'\n', QStringLiteral("&LF"));
    return s;
}

QString TextUtil::decodeCRLF(const QString& text)
{
    QString s = text;
    s.replace(QStringLiteral("&CR"), QStringLiteral("\r"));
    s.replace(QStringLiteral("&LF"), QStringLiteral("\n"));
    return s;
}

QString TextUtil::removeCRLF(const QString& text)
{
    QString s = text;
    s.remove(u'\r');
    s.remove(u'\n');
    return s;
}

QString TextUtil::CRLFtoSpace(const QString& text)
{
    QString s = text;
    // The pair goes first, so that CR LF becomes one blank and not two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

QString TextUtil::f_cpconvert(const Value& text, const QString& from, const QString& to, MessageSink* sink)
{
    if (!text.isText())
        return QString();
    const auto* src = codeTable(from);
    const auto* dst = codeTable(to);
    // Codes are checked before the text is read, so an unknown code is reported even for an empty
    // text. If both are unknown, the message names the source.
    if (!src || !dst) {
        const QString bad = src ? to : from;
        MessageSink::orCurrent(sink)->error(
            QStringLiteral("f_cpconvert: nepoznata kodna stranica \"%1\"").arg(trimBlanks(bad)));
        return QString();
    }
    QString s = text.text();
    // Each known code has one table, so equal pointers mean equal codes and nothing needs
    // converting.
    if (src == dst)
        return s;
    for (QChar& c : s) {
        for (size_t k = 0; k < src->size(); ++k) {
            // The index found in the source table picks the replacement: from "437" to "1250", 94
            // stands at index 0 and becomes 200. The break keeps a replaced character from being
            // matched again against later entries. Characters outside the source table stay as
            // they are.
            if (c.unicode() == (*src)[k]) {
                c = QChar((*dst)[k]);
                break;
            }
        }
    }
    return s;
}

QStringList TextUtil::f_NoCPTranAll(const platform::TableDef* table)
{
    QStringList names;
    if (!table)
        return names;
    for (const platform::FieldDef& f : table->fields)
        if (f.isText())
            names.append(f.name);
    return names;
}

} // namespace framework
