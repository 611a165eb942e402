/*
 * Turns the rows of a cursor, or lists of values, into memo text and back. The constructor's
 * format decides which path read() and write() take: delimited lines go through partsOf() and
 * partValue() when read and through fieldText() and lineOf() when written, while XML goes through
 * readXml() and writeXml(). Writing a cursor takes two passes, the first checking the values and
 * the second building the text, so both read() and write() move the cursor's current row. The XML
 * options matter to writing alone and must be set before write(). The two procedures at the end
 * wrap this for the selected cursor of a session and report failures to a sink.
 */
#include "framework/procs/MemoRows.h"

#include "framework/procs/CodePage1250.h"
#include "framework/procs/IniString.h"
#include "framework/procs/TextUtil.h"

#include "platform/db/FieldCodec.h"

#include <QXmlStreamReader>

namespace framework {

using platform::Cursor;
using platform::Decimal;
using platform::FieldDef;
using platform::FieldType;
using platform::Value;

namespace {

// The prefix puts a colon into the names of the schema elements, and by that colon readXml() tells
// them from rows.
const QString SchemaPrefix = QStringLiteral("schema");

// Either character alone counts, since a value is kept within one line and a break inside it would
// start another row on reading.
bool hasLineBreak(const QString& s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

// Characters that XML 1.0 cannot carry, not even as a reference.
bool xmlForbidden(const QString& s)
{
    // Goes by UTF-16 units, so a character beyond U+FFFF is seen as its two surrogates, and
    // neither of them is in the refused set.
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            return true;
    }
    return false;
}

// How text is written into the XML of the options.
class XmlText {
public:
    // An empty encoding means UTF-8 and does not match here, so characters beyond ASCII are then
    // written as they are.
    explicit XmlText(const MemoRows::XmlOptions& o)
        : angles_(o.angleReferences), cp1250_(o.encoding.compare(u"windows-1250", Qt::CaseInsensitive) == 0)
    {
    }

    // The content of a text element.
    QString escaped(const QString& s) const
    {
        QString r;
        r.reserve(s.size());
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            switch (c.unicode()) {
            case u'&': r += QStringLiteral("&amp;"); break;
            case u'<': r += angles_ ? QStringLiteral("&#60;") : QStringLiteral("&lt;"); break;
            case u'>': r += angles_ ? QStringLiteral("&#62;") : QStringLiteral("&gt;"); break;
            case u'\r': r += QStringLiteral("&#13;"); break;   // a parser would turn a bare CR into LF
            default:
                // Reached for characters without a case of their own; n is the number of units to
                // replace by one reference.
                if (const qsizetype n = outside(s, i)) {
                    r += reference(s, i, n);
                    // The loop's own step moves past the last unit, so for a surrogate pair one
                    // more is skipped here.
                    i += n - 1;
                } else {
                    r += c;
                }
            }
        }
        return r;
    }

    // A memo value as a CDATA section, closed around what it cannot hold.
    QString cdata(const QString& s) const
    {
        QString r = QStringLiteral("<![CDATA[");
        r.reserve(s.size() + 12);
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            // The three characters that end a section are split over two sections: both brackets
            // stay in the first and the angle bracket opens the next. A parser joins the sections,
            // so the value reads back unchanged.
            if (c == u']' && QStringView(s).mid(i).startsWith(u"]]>")) {
                r += QStringLiteral("]]]]><![CDATA[>");
                i += 2;
            } else if (c == u'\r') {
                // References are not recognised inside a CDATA section, so the section is closed
                // for this one and opened again. Left inside, the carriage return would reach the
                // reader as a line feed.
                r += QStringLiteral("]]>&#13;<![CDATA[");
            } else if (angles_ && c == u'&' &&
                       (QStringView(s).mid(i).startsWith(u"&lt") || QStringView(s).mid(i).startsWith(u"&gt"))) {
                // Just the ampersand goes outside; the letters after it are copied into the
                // reopened section by the next turns of the loop.
                r += QStringLiteral("]]>&amp;<![CDATA[");
            } else if (const qsizetype n = outside(s, i)) {
                r += QStringLiteral("]]>") + reference(s, i, n) + QStringLiteral("<![CDATA[");
                i += n - 1;
            } else {
                r += c;
            }
        }
        return r + QStringLiteral("]]>");
    }

private:
    // The length of the character at i (1 or a surrogate pair's 2) when the encoding
    // cannot hold it; 0 when it can.
    qsizetype outside(const QString& s, qsizetype i) const
    {
        // ASCII passes without a look-up in the code page, and with another encoding nothing is
        // replaced.
        if (!cp1250_ || s[i].unicode() < 0x80 || CodePage1250::hasByte(s[i]))
            return 0;
        // The bound is tested before the next unit is read, so a high surrogate at the end of the
        // text counts as one unit.
        return s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate() ? 2 : 1;
    }
    static QString reference(const QString& s, qsizetype i, qsizetype n)
    {
        // A pair has to be joined into one code point first: D83D DE00 gives the decimal reference
        // 128512, not two references.
        const char32_t u = n == 2 ? QChar::surrogateToUcs4(s[i], s[i + 1]) : char32_t(s[i].unicode());
        return QStringLiteral("&#%1;").arg(uint(u));
    }

    bool angles_;
    bool cp1250_;
};

// Sets a field of the current row unless it holds that value already: a write that
// changes nothing is left out. A value the field cannot take leaves it as it was.
void setField(Cursor& cursor, int field, const Value& v)
{
    // The comparison uses the value as the field would hold it, not v itself, so differences that
    // the conversion removes cause no write.
    auto held = platform::FieldCodec::assign(cursor.def().fields[field], v, nullptr);
    if (held && !(*held == cursor.value(field)))
        cursor.setValue(field, *held);
}

} // namespace

// The colon belongs to the name: " del: " is accepted, "DEL" is not.
std::optional<MemoRows::Format> MemoRows::formatFromName(const QString& name)
{
    const QString n = name.trimmed().toUpper();
    if (n == u"DEL:")
        return Format::Delimited;
    if (n == u"XML:")
        return Format::Xml;
    return std::nullopt;
}

// The delimiter is kept in two forms: "; " is written in full after every field, but lines are
// split at ";". A delimiter of blanks leaves splitAt_ empty, which the delimited paths test before
// they split or write.
MemoRows::MemoRows(Format format, const QString& delimiter, const platform::SessionSettings& settings)
    : format_(format), delimiter_(delimiter), splitAt_(TextUtil::trimBlanks(delimiter)), settings_(settings)
{
}

QString MemoRows::refusal(const Value& value, const QString& delimiter)
{
    // Filled at the first call and kept for the life of the program. It serves values that are not
    // text; write() and textOf() pass the output of fieldText(), which is text already and follows
    // the settings of their own object.
    static const platform::SessionSettings set = platform::SessionSettings::setBlock();
    const QString text = value.isText() ? value.text() : set.toText(value);
    // Tested in the trimmed form because reading splits at that form: with "; " as delimiter the
    // value "a;b" is refused too. When nothing is left after trimming, only the line break is
    // checked.
    const QString at = TextUtil::trimBlanks(delimiter);
    if (!at.isEmpty() && text.contains(at))
        return QStringLiteral("Vrijednost ne smije sadržavati znak \"%1\": on odvaja polja retka.").arg(at);
    if (hasLineBreak(text))
        return QStringLiteral("Vrijednost ne smije sadržavati prijelom retka.");
    return QString();
}

// --- reading ------------------------------------------------------------------------

Value MemoRows::partValue(const FieldDef& f, const QString& part) const
{
    // Expects a part already trimmed by the caller. Text that cannot be read gives the type's
    // empty value instead of an error, so one bad part does not stop the row.
    switch (f.type) {
    case FieldType::Character:
    case FieldType::Memo: return part;
    case FieldType::Numeric:
    case FieldType::Integer: return Decimal::parseLeading(part, settings_.point);
    case FieldType::Date: {
        auto d = settings_.textToDate(part);
        return d ? *d : QDate();
    }
    case FieldType::DateTime: {
        auto t = settings_.textToDateTime(part);
        return t ? *t : QDateTime();
    }
    // ".t." may stand anywhere in the part and in either case; everything else, an empty part
    // included, is false.
    case FieldType::Logical: return part.contains(QStringLiteral(".t."), Qt::CaseInsensitive);
    }
    return Value();
}

// Needs a splitAt_ that is not empty, which read() and rowsOf() ensure. "a;b;" and "a;b" both give
// two parts, while "a;;" gives "a" and an empty second part, as one empty part at most is removed.
// An empty line gives no parts and so a blank row.
QStringList MemoRows::partsOf(const QString& line) const
{
    QStringList parts = line.split(splitAt_);
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();   // the empty rest after the last delimiter
    return parts;
}

void MemoRows::readLine(Cursor& cursor, const QString& line) const
{
    // The row must exist before its fields are set, because setField() writes to the current row.
    cursor.append();
    const QStringList parts = partsOf(line);
    const QList<FieldDef>& fields = cursor.def().fields;
    // The shorter of the two lists sets the limit: parts beyond the last field are ignored, and
    // fields without a part stay as append() left them.
    const qsizetype n = std::min(parts.size(), fields.size());
    for (qsizetype i = 0; i < n; ++i) {
        // a value the field cannot take (a number too wide) leaves the field blank
        setField(cursor, int(i), partValue(fields[i], TextUtil::trimBlanks(parts[i])));
    }
}

bool MemoRows::read(Cursor& cursor, const QString& text, QString* error) const
{
    if (format_ == Format::Xml)
        return readXml(cursor, text, error);
    // Tested before the first append, so a refused delimiter leaves the cursor as it was. XML has
    // returned above and needs no delimiter.
    if (splitAt_.isEmpty()) {
        if (error)
            *error = QStringLiteral("Razdjelnik polja nije zadan.");
        return false;
    }
    QStringList lines = IniString::splitLines(text);
    // One empty line stands in for the empty text, so that readLine() still appends its blank row.
    if (lines.isEmpty())
        lines.append(QString());
    // Trimming also removes the blanks that a delimiter such as "; " leaves at the end of a line;
    // the line then ends in ";" and partsOf() can drop the empty rest.
    for (const QString& line : lines)
        readLine(cursor, TextUtil::trimBlanks(line));
    // This is the top of the whole cursor, so rows it held before the call come ahead of the
    // appended ones.
    cursor.goTop();
    return true;
}

QList<QList<Value>> MemoRows::rowsOf(const QList<FieldDef>& fields, const QString& text) const
{
    QList<QList<Value>> rows;
    // No error is reported here: a delimiter of blanks gives the same empty list as an empty text.
    if (splitAt_.isEmpty())
        return rows;
    for (const QString& line : IniString::splitLines(text)) {
        const QStringList parts = partsOf(TextUtil::trimBlanks(line));
        QList<Value> row;
        row.reserve(fields.size());
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // Stays empty both when the line has no part for the field and when the field cannot
            // take the value. Either way the field's empty value is used, so every row has as many
            // values as there are fields.
            std::optional<Value> held;
            if (i < parts.size())
                held = platform::FieldCodec::assign(fields[i], partValue(fields[i], TextUtil::trimBlanks(parts[i])), nullptr);
            row.append(held ? *held : fields[i].emptyValue());
        }
        rows.append(row);
    }
    return rows;
}

bool MemoRows::readXml(Cursor& cursor, const QString& text, QString* error) const
{
    const QList<FieldDef>& fields = cursor.def().fields;
    // Rows are collected here first and appended after the whole root element has been read, so an
    // error in a late row leaves the cursor untouched.
    QList<QList<std::pair<int, Value>>> rows;
    if (!text.trimmed().isEmpty()) {
        QXmlStreamReader xml(text);
        // The root element is entered whatever its name is.
        if (xml.readNextStartElement()) {
            while (xml.readNextStartElement()) {
                if (xml.qualifiedName().contains(u':')) {   // an inline schema
                    // Skips the element with all it holds, so the reader is back at the level of
                    // the rows for the next turn.
                    xml.skipCurrentElement();
                    continue;
                }
                QList<std::pair<int, Value>> row;
                while (xml.readNextStartElement()) {
                    // The name has to be looked up before the text is read, since reading the text
                    // moves the reader on to the end of the element.
                    const int fi = cursor.def().fieldIndex(xml.name());
                    // Read even for an element that matches no field, because this is what takes
                    // the reader past it. Text within nested elements is left out.
                    const QString t = xml.readElementText(QXmlStreamReader::SkipChildElements);
                    if (fi < 0)
                        continue;
                    const FieldDef& f = fields[fi];
                    // Trimmed for numbers, dates and logicals; character and memo fields take the
                    // text with its blanks.
                    const QString v = t.trimmed();
                    Value value;
                    switch (f.type) {
                    case FieldType::Character:
                    case FieldType::Memo: value = t; break;
                    case FieldType::Numeric:
                    case FieldType::Integer: {
                        // The decimal point is tried first, as writeXml() writes it; the form of
                        // the settings, such as a decimal comma, comes second, and zero is used
                        // when both fail.
                        auto n = Decimal::parse(v, u'.');
                        if (!n)
                            n = settings_.textToNumber(v);
                        value = n ? *n : Decimal();
                        break;
                    }
                    case FieldType::Date: {
                        // The first ten characters are the date, so "2024-03-05T00:00:00" reads as
                        // 5 March 2024.
                        QDate d = QDate::fromString(v.left(10), Qt::ISODate);
                        if (!d.isValid())
                            d = settings_.textToDate(v).value_or(QDate());
                        value = d;
                        break;
                    }
                    case FieldType::DateTime: {
                        QDateTime d = QDateTime::fromString(v, Qt::ISODate);
                        if (!d.isValid())
                            d = settings_.textToDateTime(v).value_or(QDateTime());
                        value = d;
                        break;
                    }
                    case FieldType::Logical:
                        // writeXml() writes "true" and "false"; the other spellings are accepted
                        // on reading only, and anything else is false.
                        value = v.compare(u"true", Qt::CaseInsensitive) == 0 || v == u"1"
                                || v.compare(u".t.", Qt::CaseInsensitive) == 0 || v.compare(u"t", Qt::CaseInsensitive) == 0;
                        break;
                    }
                    // A field that occurs twice in a row is kept twice; the values are set in this
                    // order, so the later one stands if the field can take it.
                    row.append({fi, value});
                }
                rows.append(row);
            }
        }
        // The loops above end in the same way at a closing tag and at an error, so the error has
        // to be asked for before any row is used.
        if (xml.hasError()) {
            if (error)
                *error = QStringLiteral("Zapis redaka u XML-u nije ispravan (redak %1): %2")
                             .arg(xml.lineNumber()).arg(xml.errorString());
            return false;
        }
    } else {
        rows.append(QList<std::pair<int, Value>>());   // an empty memo reads as one blank row
    }
    // Runs after the text has been accepted. A root element without rows gets here with an empty
    // list and appends nothing, unlike an empty text.
    for (const auto& row : rows) {
        cursor.append();
        for (const auto& [fi, value] : row)
            setField(cursor, fi, value);
    }
    cursor.goTop();
    return true;
}

// --- writing ------------------------------------------------------------------------

QString MemoRows::fieldText(const FieldDef& f, const Value& v) const
{
    // Character text is padded and also cut to the field's width, but a number is only padded, so
    // one that is too long is kept whole. With a decimal comma, 12.5 in a field of width 8 with 2
    // decimals becomes three blanks and "12,50".
    switch (f.type) {
    case FieldType::Character: return v.text().leftJustified(f.width, u' ', true);
    case FieldType::Memo: return v.text();
    case FieldType::Numeric: return settings_.numberToText(v.number(), f.decimals).rightJustified(f.width, u' ');
    case FieldType::Integer: return settings_.numberToText(v.number(), 0).rightJustified(f.width, u' ');
    case FieldType::Date: return settings_.dateToText(v.date());
    case FieldType::DateTime: return settings_.dateTimeToText(v.dateTime());
    case FieldType::Logical: return v.logical() ? QStringLiteral(".t.") : QStringLiteral(".f.");
    }
    return QString();
}

// Values beyond the end of the list are written as the field's empty value. With ";" as delimiter,
// "Ana" in width 5 and 7 in width 3 give "Ana  ;  7;" and the carriage return.
QString MemoRows::lineOf(const QList<FieldDef>& fields, const QList<Value>& values) const
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i)
        line += fieldText(fields[i], values.value(i, fields[i].emptyValue())) + delimiter_;
    return line + u'\r';
}

QString MemoRows::rowText(const Cursor& cursor) const
{
    const QList<FieldDef>& fields = cursor.def().fields;
    QList<Value> values;
    values.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i)
        values.append(cursor.value(i));
    return lineOf(fields, values);
}

// Stops at the first value that cannot be kept and gives no partial text. An empty list of rows
// gives an empty text, which is not a refusal.
std::optional<QString> MemoRows::textOf(const QList<FieldDef>& fields, const QList<QList<Value>>& rows,
                                        QString* error) const
{
    auto refuse = [&](const QString& why) -> std::optional<QString> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (splitAt_.isEmpty())
        return refuse(QStringLiteral("Razdjelnik polja nije zadan."));
    QString text;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // Judges the text as it would be written, so a character value longer than its field
            // is checked after the cut. The row in the message counts from 1.
            const QString why = refusal(fieldText(fields[i], rows[r].value(i, fields[i].emptyValue())), splitAt_);
            if (!why.isEmpty())
                return refuse(QStringLiteral("Redak %1, polje %2: %3").arg(r + 1).arg(fields[i].name.toUpper(), why));
        }
        text += lineOf(fields, rows[r]);
    }
    return text;
}

// The first pass checks and the second writes. The rule is called in both, so it must answer the
// same for a row each time; otherwise a row could be written that was not checked.
std::optional<QString> MemoRows::write(Cursor& cursor, const RowRule& rule, QString* error) const
{
    auto refuse = [&](const QString& why) -> std::optional<QString> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (format_ == Format::Delimited && splitAt_.isEmpty())
        return refuse(QStringLiteral("Razdjelnik polja nije zadan."));
    const QList<FieldDef>& fields = cursor.def().fields;
    // a value the format cannot keep stops the write with its row current
    int row = 0;
    for (cursor.goTop(); !cursor.eof(); cursor.skip()) {
        // Counts rows the rule leaves out as well, so the number in the message is the row's place
        // in the cursor.
        ++row;
        // The rule is not consulted for XML, where every row is checked and written.
        if (format_ == Format::Delimited && rule && !rule(cursor))
            continue;
        for (int i = 0; i < fields.size(); ++i) {
            const QString t = format_ == Format::Delimited ? fieldText(fields[i], cursor.value(i))
                                                            : cursor.value(i).text();
            // Line breaks and the delimiter are no obstacle in XML; there a value is refused just
            // for characters that XML cannot carry.
            const QString why = format_ == Format::Delimited
                                    ? refusal(t, splitAt_)
                                    : (xmlForbidden(t) ? QStringLiteral("Vrijednost sadrži kontrolni znak.") : QString());
            if (!why.isEmpty())
                return refuse(QStringLiteral("Redak %1, polje %2: %3").arg(row).arg(fields[i].name.toUpper(), why));
        }
    }
    if (format_ == Format::Xml)
        return writeXml(cursor);
    QString text;
    for (cursor.goTop(); !cursor.eof(); cursor.skip())
        if (!rule || rule(cursor))
            text += rowText(cursor);
    return text;
}

QString MemoRows::writeXml(Cursor& cursor) const
{
    const QList<FieldDef>& fields = cursor.def().fields;
    // Written without escaping, so it must be a valid XML name. It must hold no colon either, or
    // readXml() would skip the rows as schema elements.
    const QString rowName = xml_.rowElement.isEmpty() ? cursor.alias().toLower() : xml_.rowElement;
    // Names the encoding in the declaration; the result is still a QString, and turning it into
    // bytes of that encoding is left to the caller.
    const QString encoding = xml_.encoding.isEmpty() ? QStringLiteral("UTF-8") : xml_.encoding;
    const XmlText out(xml_);
    const QString& br = xml_.lineBreak;
    // Depends on indent alone, so with an empty line break the tabs are still written unless
    // indent is off too.
    auto tabs = [&](int level) { return xml_.indent ? QString(level, u'\t') : QString(); };
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\" standalone=\"yes\"?>").arg(encoding) + br +
                QStringLiteral("<%1>").arg(xmlRoot()) + br;
    if (xml_.inlineSchema) {
        x += tabs(1) + QStringLiteral("<%1:table xmlns:%1=\"%2\" name=\"%3\">").arg(SchemaPrefix, MemoRows::schemaNamespace(), rowName) + br;
        for (const FieldDef& f : fields)
            x += tabs(2) + QStringLiteral("<%1:field name=\"%2\" type=\"%3\" width=\"%4\" decimals=\"%5\"/>")
                               .arg(SchemaPrefix, f.name, QString(f.typeLetter()))
                               .arg(f.width)
                               .arg(f.decimals) + br;
        x += tabs(1) + QStringLiteral("</%1:table>").arg(SchemaPrefix) + br;
    }
    for (cursor.goTop(); !cursor.eof(); cursor.skip()) {
        x += tabs(1) + QStringLiteral("<%1>").arg(rowName) + br;
        for (int i = 0; i < fields.size(); ++i) {
            const FieldDef& f = fields[i];
            const Value v = cursor.value(i);
            QString t;
            switch (f.type) {
            case FieldType::Character:
                t = out.escaped(xml_.keepTrailingBlanks ? v.text() : TextUtil::rtrimBlanks(v.text()));
                break;
            case FieldType::Memo: t = out.cdata(v.text()); break;
            // Always a point, whatever the settings say, so the number does not depend on the
            // session that wrote it.
            case FieldType::Numeric: t = v.number().toString(f.decimals, u'.'); break;
            case FieldType::Integer: t = v.number().toString(0, u'.'); break;
            case FieldType::Date: t = v.date().isValid() ? v.date().toString(Qt::ISODate) : QString(); break;
            case FieldType::DateTime:
                t = v.dateTime().isValid() ? v.dateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
                break;
            case FieldType::Logical: t = v.logical() ? QStringLiteral("true") : QStringLiteral("false"); break;
            }
            // Name and value go in through one call of arg(), so a value that itself holds "%1" or
            // "%2" is not replaced a second time.
            x += tabs(2) + QStringLiteral("<%1>%2</%1>").arg(f.name, t) + br;
        }
        x += tabs(1) + QStringLiteral("</%1>").arg(rowName) + br;
    }
    return x + QStringLiteral("</%1>").arg(xmlRoot()) + br;
}

// --- procedures ---------------------------------------------------------------------

bool MemoRows::memotocursor(platform::DataSession& session, const QString& tctext, const QString& tcformat,
                            const QString& tcdelimiter, MessageSink* sink)
{
    // The format is checked before the cursor, and both before any reading, so these two failures
    // change nothing in the session.
    MessageSink* out = MessageSink::orCurrent(sink);
    const auto format = formatFromName(tcformat);
    if (!format) {
        out->error(QStringLiteral("memotocursor: nepoznat format redaka \"%1\".").arg(tcformat));
        return false;
    }
    Cursor* c = session.selected();
    if (!c) {
        out->error(QStringLiteral("memotocursor: nije odabrana tablica za retke."));
        return false;
    }
    QString why;
    // Takes the session's own settings, so numbers and dates are read in the form that the session
    // uses.
    if (!MemoRows(*format, tcdelimiter, session.settings()).read(*c, tctext, &why)) {
        out->error(QStringLiteral("memotocursor: %1").arg(why));
        return false;
    }
    return true;
}

std::optional<QString> MemoRows::CursorToMemo(platform::DataSession& session, const QString&, const QString& tcformat,
                                              const QString& tcdelimiter, MessageSink* sink)
{
    MessageSink* out = MessageSink::orCurrent(sink);
    const auto format = formatFromName(tcformat);
    if (!format) {
        out->error(QStringLiteral("CursorToMemo: nepoznat format redaka \"%1\".").arg(tcformat));
        return std::nullopt;
    }
    Cursor* c = session.selected();
    if (!c) {
        out->error(QStringLiteral("CursorToMemo: nije odabrana tablica za retke."));
        return std::nullopt;
    }
    QString why;
    // The empty rule keeps every row. The XML format is written with the default options here, as
    // none are set.
    auto text = MemoRows(*format, tcdelimiter, session.settings()).write(*c, {}, &why);
    if (!text)
        out->error(QStringLiteral("CursorToMemo: %1").arg(why));
    return text;
}

} // namespace framework
