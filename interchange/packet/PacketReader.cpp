/*
 * Turns the bytes of a packet file into documents whose rows are typed by the tables' field
 * definitions, or into a list of errors. PacketReader::read decodes the text, parses it with
 * parseRows, checks the inline schema and takes the records in file order; rowsOf then runs
 * parseRows again on a record's inner document and types its fields with fieldValue. A header
 * record opens a document and later child records add rows to it. Faults within records are
 * gathered in Reading while the loop goes on, but documents are handed over only when there was no
 * error at all.
 */
#include "interchange/packet/PacketReader.h"

#include "framework/procs/CodePage1250.h"
#include "framework/procs/MemoRows.h"
#include "framework/procs/TextUtil.h"
#include "framework/procs/XmlDataBuffer.h"
#include "interchange/documents/DocumentKinds.h"
#include "interchange/packet/PacketFormat.h"
#include "platform/db/FieldCodec.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>

using framework::TextUtil;
using platform::Decimal;
using platform::FieldDef;
using platform::FieldType;
using platform::TableDef;
using platform::Value;

namespace interchange {

namespace {

// A row element with the texts of its field elements.
struct XmlRow {
    QString element;
    // Kept as pairs in file order, not as a map, so that a field given twice can still be noticed
    // and refused.
    QList<std::pair<QString, QString>> fields;
    // Where the row's start tag was read; the messages about packet records quote it.
    qint64 line = 0;
};

// The rows of an element-centric XML text: a declaration naming Windows-1250, no
// document type declaration and no entity but the five of XML, the root element,
// an optional inline schema, then the rows. Nothing, with the fault, otherwise.
std::optional<QList<XmlRow>> parseRows(const QString& text, QString* fault)
{
    // The caller must pass an empty fault: further down, its being filled tells a refusal made
    // here from an error of the XML parser.
    QXmlStreamReader x(text);
    QList<XmlRow> rows;
    bool declared = false;
    bool root = false;
    auto refuse = [&](const QString& why) -> std::optional<QList<XmlRow>> {
        *fault = why;
        return std::nullopt;
    };
    // the text of the field element whose start was just read
    auto fieldText = [&](const QString& name, QString* out) -> bool {
        for (;;) {
            switch (x.readNext()) {
            // Text can come in several pieces, so it is appended: "ab", a comment and "cd" give
            // "abcd".
            case QXmlStreamReader::Characters: *out += x.text(); break;
            case QXmlStreamReader::EndElement: return true;
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction: break;
            case QXmlStreamReader::StartElement:
                *fault = QStringLiteral("polje %1 u retku %2 sadrži element \"%3\"")
                             .arg(name, QString::number(x.lineNumber()), x.name().toString());
                return false;
            case QXmlStreamReader::EntityReference:
                *fault = QStringLiteral("nepoznat entitet \"&%1;\" u retku %2").arg(x.name().toString()).arg(x.lineNumber());
                return false;
            default: return false;   // a fault of the XML, told below
            }
        }
    };
    while (!x.atEnd()) {
        const auto token = x.readNext();
        // The reader reports a document start even for a text without an XML declaration; only a
        // non-empty version shows that one was written. The text is already decoded here, so the
        // encoding is checked as a label and converts nothing.
        if (token == QXmlStreamReader::StartDocument && !x.documentVersion().isEmpty()) {
            declared = true;
            const QString enc = x.documentEncoding().toString();
            if (enc.compare(PacketFormat::encoding(), Qt::CaseInsensitive) != 0)
                return refuse(QStringLiteral("XML je označen kodnom stranicom \"%1\", a ne \"%2\"")
                                  .arg(enc, PacketFormat::encoding()));
        } else if (token == QXmlStreamReader::DTD) {
            return refuse(QStringLiteral("sadrži opis vrste dokumenta (DOCTYPE), koji se ne čita"));
        } else if (token == QXmlStreamReader::EntityReference) {
            return refuse(QStringLiteral("nepoznat entitet \"&%1;\" u retku %2").arg(x.name().toString()).arg(x.lineNumber()));
        } else if (token == QXmlStreamReader::StartElement) {
            if (!declared)
                return refuse(QStringLiteral("nema XML zaglavlja s kodnom stranicom \"%1\"").arg(PacketFormat::encoding()));
            if (x.name() != framework::MemoRows::xmlRoot())
                return refuse(QStringLiteral("korijenski element je \"%1\", a ne \"%2\"")
                                  .arg(x.name().toString(), framework::MemoRows::xmlRoot()));
            root = true;
            // Each turn takes one child of the root; the loop ends at the root's end tag or at an
            // XML error.
            while (x.readNextStartElement()) {
                // The inline schema is recognised by its namespace and skipped whole, so its
                // elements are not taken for rows.
                if (x.namespaceUri() == framework::MemoRows::schemaNamespace()) {
                    x.skipCurrentElement();
                    continue;
                }
                XmlRow row;
                row.element = x.name().toString();
                row.line = x.lineNumber();
                while (x.readNextStartElement()) {
                    const QString name = x.name().toString();
                    QString value;
                    if (!fieldText(name, &value)) {
                        // A filled fault is a refusal by fieldText and is returned as it is; an
                        // empty one means the XML itself is broken, which is reported after the
                        // loops with its line and column.
                        if (!fault->isEmpty())
                            return std::nullopt;
                        break;
                    }
                    row.fields.append({name, value});
                }
                // Keeps a row cut off by an XML error out of the result.
                if (x.hasError())
                    break;
                rows.append(row);
            }
            if (x.hasError())
                break;
        }
    }
    // The outer loop reads on to the end of the text, so trailing content after the root that
    // breaks the XML is caught here too.
    if (x.hasError())
        return refuse(QStringLiteral("nije ispravan XML (redak %1, stupac %2): %3")
                          .arg(x.lineNumber()).arg(x.columnNumber()).arg(x.errorString()));
    if (!root)
        return refuse(QStringLiteral("nije XML dokument"));
    return rows;
}

// The value of a field from its text; nothing, with the fault, when it does not fit.
std::optional<Value> fieldValue(const FieldDef& f, const QString& text, QString* fault)
{
    // Used for numbers, dates and logicals; character and memo values keep their blanks.
    const QString t = text.trimmed();
    switch (f.type) {
    case FieldType::Character:
        // The width is checked on the untrimmed text, so trailing blanks count: 21 characters are
        // refused in a field of 20.
        if (text.size() > f.width) {
            *fault = QStringLiteral("vrijednost \"%1\" je duža od %2 znakova").arg(TextUtil::rtrimBlanks(text)).arg(f.width);
            return std::nullopt;
        }
        return Value(text);
    case FieldType::Memo: return Value(text);
    case FieldType::Numeric:
    case FieldType::Integer: {
        // An empty number, like an empty date further down, is accepted as an empty value and not
        // as a fault.
        if (t.isEmpty())
            return Value(Decimal());
        const auto n = Decimal::parse(t, u'.');
        if (!n) {
            *fault = QStringLiteral("vrijednost \"%1\" nije broj").arg(t);
            return std::nullopt;
        }
        // An integer field allows no decimals, whatever its definition says.
        const int decimals = f.type == FieldType::Numeric ? f.decimals : 0;
        // Refuses a value that rounding would alter: 12.345 in a field with two decimals is a
        // fault and is not shortened silently.
        if (!(n->round(decimals) == *n)) {
            *fault = QStringLiteral("vrijednost %1 ima više od %2 decimala").arg(t).arg(decimals);
            return std::nullopt;
        }
        platform::EngineError e;
        // Run only to test whether the number fits the field; the parsed value is what is
        // returned.
        if (!platform::FieldCodec::assign(f, Value(*n), &e)) {
            *fault = QStringLiteral("vrijednost %1 ne stane u polje od %2 mjesta").arg(t).arg(f.width);
            return std::nullopt;
        }
        return Value(*n);
    }
    case FieldType::Date: {
        if (t.isEmpty())
            return Value(QDate());
        // The pattern also rejects days that do not exist, such as 2023-02-30.
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid()) {
            *fault = QStringLiteral("vrijednost \"%1\" nije datum").arg(t);
            return std::nullopt;
        }
        return Value(d);
    }
    case FieldType::DateTime: {
        if (t.isEmpty())
            return Value(QDateTime());
        // The time part is required down to the seconds: 2024-05-01T08:30 is refused.
        const QDateTime d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        if (!d.isValid()) {
            *fault = QStringLiteral("vrijednost \"%1\" nije datum i vrijeme").arg(t);
            return std::nullopt;
        }
        return Value(d);
    }
    case FieldType::Logical:
        if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1")
            return Value(true);
        // Empty counts as false.
        if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t == u"0" || t.isEmpty())
            return Value(false);
        *fault = QStringLiteral("vrijednost \"%1\" nije logička").arg(t);
        return std::nullopt;
    }
    return std::nullopt;
}

// Collects the errors of one read into its result. The list is capped at MaxErrors and the surplus
// only counted, so finish must be called once, after the last error.
class Reading {
public:
    explicit Reading(PacketReader::Result& result) : r_(result) {}

    void error(const QString& text)
    {
        if (r_.errors.size() < PacketReader::MaxErrors)
            r_.errors.append(text);
        else
            ++more_;
    }
    void finish()
    {
        // With three errors over the cap, one closing line says that 3 more were found.
        if (more_ > 0)
            r_.errors.append(QStringLiteral("... i još %1 grešaka.").arg(more_));
    }

    // The rows of an inner document as values of the table's fields; nothing after a
    // fault, which is told.
    std::optional<QList<QList<Value>>> rowsOf(const QString& docdata, const TableDef& def, const QString& element,
                                              const QString& who)
    {
        QList<QList<Value>> out;
        const QString xml = PacketFormat::unescape(docdata);
        // An empty inner document is valid and gives no rows; the caller decides what that means
        // for a header or for children.
        if (xml.trimmed().isEmpty())
            return out;
        QString fault;
        const auto rows = parseRows(xml, &fault);
        if (!rows) {
            error(QStringLiteral("%1: unutarnji dokument %2").arg(who, fault));
            return std::nullopt;
        }
        bool ok = true;
        for (const XmlRow& row : *rows) {
            // A wrong row is reported and skipped so that the rows after it are checked as well;
            // ok then withholds the whole result.
            if (row.element != element) {
                error(QStringLiteral("%1: unutarnji dokument ima redak \"%2\" umjesto \"%3\"").arg(who, row.element, element));
                ok = false;
                continue;
            }
            QList<Value> values;
            values.reserve(def.fields.size());
            // The values stand in the order of def.fields and start out empty, so a field the
            // packet leaves out is still present. PacketImport reads and writes them by field
            // index, so this order has to match that of the open table.
            for (const FieldDef& f : def.fields)
                values.append(f.emptyValue());
            QSet<int> seen;
            for (const auto& [name, text] : row.fields) {
                const int fi = def.fieldIndex(name);
                if (fi < 0)
                    continue;   // a field this database does not keep
                const QString field = QStringLiteral("%1.%2").arg(def.name, def.fields[fi].name).toUpper();
                // Tested by field index, so two names that resolve to the same field count as a
                // repeat.
                if (seen.contains(fi)) {
                    error(QStringLiteral("%1, polje %2: navedeno je dvaput").arg(who, field));
                    ok = false;
                    continue;
                }
                seen.insert(fi);
                if (auto v = fieldValue(def.fields[fi], text, &fault)) {
                    values[fi] = *v;
                } else {
                    error(QStringLiteral("%1, polje %2: %3").arg(who, field, fault));
                    ok = false;
                }
            }
            out.append(values);
        }
        // All or nothing: one bad field withholds every row of this inner document.
        if (!ok)
            return std::nullopt;
        return out;
    }

    PacketReader::Result& r_;
    int more_ = 0;
};

QString trimmedText(const QList<Value>& row, const TableDef& def, QStringView field)
{
    const int i = def.fieldIndex(field);
    // A field the table does not have reads as empty, so a comparison with a non-empty key fails
    // instead of indexing out of range.
    return i < 0 ? QString() : TextUtil::trimBlanks(row[i].text());
}

} // namespace

QString PacketReader::Result::message(const QString& file) const
{
    if (ok())
        return QString();
    return QStringLiteral("Datoteka \"%1\" nije učitana:\n%2").arg(file, errors.join(u'\n'));
}

PacketReader::Result PacketReader::read(const QByteArray& bytes, const Tables& tables)
{
    Result result;
    Reading reading(result);
    qsizetype bad = -1;
    const auto text = framework::CodePage1250::decode(bytes, &bad);
    if (!text) {
        // The position is counted from 0, the message from 1: a bad first byte is reported as byte
        // 1.
        reading.error(QStringLiteral("bajt %1 datoteke nije znak kodne stranice Windows-1250").arg(bad + 1));
        return result;
    }
    QString fault;
    const auto rows = parseRows(*text, &fault);
    if (!rows) {
        reading.error(QStringLiteral("Datoteka %1.").arg(fault));
        return result;
    }
    const QList<FieldDef> fields = PacketFormat::recordFields();
    // A second pass over the same text, this time for the schema that parseRows skips.
    const auto schema = framework::XmlDataBuffer::fields(*text, &fault);
    if (!schema) {
        reading.error(QStringLiteral("Datoteka nije paket dokumenata: %1").arg(fault));
        return result;
    }
    // Only the presence of the names is checked, not types or widths; extra fields in the schema
    // are allowed.
    for (const FieldDef& f : fields) {
        const bool has = std::any_of(schema->begin(), schema->end(), [&](const FieldDef& s) { return s.name == f.name; });
        if (!has)
            reading.error(QStringLiteral("Opis polja paketa nema polja %1.").arg(f.name.toUpper()));
    }
    // Without the full set of fields each record would fail for the same reason, so reading stops
    // here.
    if (!result.errors.isEmpty())
        return result;

    // docs, withHeader and childKeys run in parallel and must grow together; byDoc gives the index
    // into all three.
    QList<PacketDocument> docs;
    QList<bool> withHeader;
    QList<QSet<QString>> childKeys;
    QHash<QString, qsizetype> byDoc;
    int n = 0;
    for (const XmlRow& row : *rows) {
        // Counted from 1 before any check, so skipped records keep their place in the numbering.
        const QString where = QStringLiteral("Zapis %1 (redak %2 datoteke)").arg(++n).arg(row.line);
        if (row.element != PacketFormat::recordElement()) {
            reading.error(QStringLiteral("%1: element \"%2\" nije zapis paketa.").arg(where, row.element));
            continue;
        }
        QList<Value> rec(fields.size());
        QSet<int> seen;
        bool ok = true;
        for (const auto& [name, value] : row.fields) {
            qsizetype fi = -1;
            // The comparison is exact, case included.
            for (qsizetype i = 0; i < fields.size(); ++i)
                if (fields[i].name == name)
                    fi = i;
            // Fields that the record layout does not know are ignored.
            if (fi < 0)
                continue;
            if (seen.contains(int(fi))) {
                reading.error(QStringLiteral("%1, polje %2: navedeno je dvaput.").arg(where, name.toUpper()));
                ok = false;
                continue;
            }
            seen.insert(int(fi));
            if (auto v = fieldValue(fields[fi], value, &fault)) {
                rec[fi] = *v;
            } else {
                reading.error(QStringLiteral("%1, polje %2: %3.").arg(where, name.toUpper(), fault));
                ok = false;
            }
        }
        // Every field of the layout must be given, even if empty; seen also holds fields whose
        // value was bad, so those are not reported as missing as well.
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (!seen.contains(int(i))) {
                reading.error(QStringLiteral("%1: nema polja %2.").arg(where, fields[i].name.toUpper()));
                ok = false;
            }
        if (!ok)
            continue;

        // The positions follow PacketFormat::recordFields. Position 0, lselected, has to be
        // present and valid but is not used further.
        const QString kindId = TextUtil::trimBlanks(rec[1].text());
        const QString key = TextUtil::trimBlanks(rec[2].text());
        const QString number = TextUtil::trimBlanks(rec[3].text());
        const QDate date = rec[4].date();
        const QString docdata = rec[5].text();
        const QString level = TextUtil::trimBlanks(rec[6].text());
        // Built before the kind is looked up, so that the message about an unknown kind can name
        // the document too.
        const QString who = QStringLiteral("Dokument ") + SelectedDocument{true, kindId, key, number, date}.label();
        const DocumentKind* kind = DocumentKinds::find(kindId);
        if (!kind) {
            reading.error(QStringLiteral("%1: nepoznata vrsta dokumenta \"%2\".").arg(who, kindId));
            continue;
        }
        if (level != QString(PacketFormat::headerLevel()) && level != QString(PacketFormat::childLevel())) {
            reading.error(QStringLiteral("%1, polje LV_ID: nepoznata razina zapisa \"%2\".").arg(who, level));
            continue;
        }
        if (key.isEmpty()) {
            reading.error(QStringLiteral("%1, polje UQ_ID: zapis nema ključ dokumenta.").arg(who));
            continue;
        }
        // Both definitions are required even for a document without child rows, because the
        // document carries them along.
        const auto headerDef = tables(kind->table);
        const auto childDef = tables(kind->childTable);
        if (!headerDef || !childDef) {
            reading.error(QStringLiteral("%1: tablice dokumenta nema u bazi.").arg(who));
            continue;
        }
        // The kind is part of the identity: the same key under two kinds makes two documents. The
        // line break keeps the two parts from running together.
        const QString docKey = kind->id + u'\n' + key;
        const auto found = byDoc.constFind(docKey);
        if (level == QString(PacketFormat::headerLevel())) {
            if (found != byDoc.constEnd()) {
                reading.error(QStringLiteral("%1: dokument ima dva zaglavna zapisa.").arg(who));
                continue;
            }
            // Registered before the inner document is read, so that after a faulty header its
            // child records still find their document and get checked, and a second header record
            // is still noticed.
            byDoc.insert(docKey, docs.size());
            docs.append({kind->id, key, number, date, headerDef, childDef, {}, {}});
            withHeader.append(false);
            childKeys.append(QSet<QString>());
            const auto rowsZ = reading.rowsOf(docdata, *headerDef, PacketFormat::headerElement(), who);
            if (!rowsZ)
                continue;
            if (rowsZ->size() > 1) {
                reading.error(QStringLiteral("%1: zaglavni zapis ima %2 retka umjesto jednog.").arg(who).arg(rowsZ->size()));
                continue;
            }
            // No error yet: the document stays without a header, which is a fault only if child
            // rows follow.
            if (rowsZ->isEmpty())
                continue;
            const QList<Value>& h = rowsZ->first();
            const QString table = headerDef->name.toUpper();
            // The header row must confirm what the record around it claims, first the key and then
            // the kind; only then is it accepted.
            if (trimmedText(h, *headerDef, u"uq_id") != key)
                reading.error(QStringLiteral("%1, polje %2.UQ_ID: ključ zaglavlja \"%3\" nije ključ dokumenta.")
                                  .arg(who, table, trimmedText(h, *headerDef, u"uq_id")));
            else if (trimmedText(h, *headerDef, u"item_id") != kind->itemId)
                reading.error(QStringLiteral("%1, polje %2.ITEM_ID: vrsta \"%3\" nije vrsta \"%4\".")
                                  .arg(who, table, trimmedText(h, *headerDef, u"item_id"), kind->itemId));
            else {
                docs.last().header = h;
                withHeader.last() = true;
            }
            continue;
        }
        // Child records are attached through byDoc, so the header record has to come first in the
        // file.
        if (found == byDoc.constEnd()) {
            reading.error(QStringLiteral("%1: zapis stavki stoji prije zaglavnog zapisa.").arg(who));
            continue;
        }
        const auto rowsS = reading.rowsOf(docdata, *childDef, PacketFormat::childElement(), who);
        if (!rowsS)
            continue;
        const QString table = childDef->name.toUpper();
        for (const QList<Value>& c : *rowsS) {
            const QString ck = trimmedText(c, *childDef, u"uq_id");
            if (ck.isEmpty()) {
                reading.error(QStringLiteral("%1, polje %2.UQ_ID: redak nema ključ.").arg(who, table));
                continue;
            }
            // It is enough that one of the kind's links names the document; PacketImport applies
            // the same test to the rows already here.
            const bool linked = std::any_of(kind->childLinks.begin(), kind->childLinks.end(),
                                            [&](const QString& link) { return trimmedText(c, *childDef, link) == key; });
            if (!linked) {
                reading.error(QStringLiteral("%1, polje %2.%3: redak %4 ne pripada dokumentu.")
                                  .arg(who, table, kind->childLinks.join(u'/').toUpper(), ck));
                continue;
            }
            // The keys are kept per document and not per record, so a repeat is found even when
            // the child rows are spread over several records.
            if (childKeys[*found].contains(ck)) {
                reading.error(QStringLiteral("%1, polje %2.UQ_ID: redak %3 naveden je dvaput.").arg(who, table, ck));
                continue;
            }
            childKeys[*found].insert(ck);
            docs[*found].children.append(c);
        }
    }
    // Waits until all records are read, since child rows can come in any number of records after
    // the header.
    for (qsizetype i = 0; i < docs.size(); ++i)
        if (!withHeader[i] && !docs[i].children.isEmpty())
            reading.error(QStringLiteral("Dokument %1: stavke su bez zaglavnog retka.").arg(docs[i].label()));
    reading.finish();
    // A header record with an empty inner document and no child rows raised no error above; it is
    // left out here without a message.
    if (result.errors.isEmpty())
        for (qsizetype i = 0; i < docs.size(); ++i)
            if (withHeader[i])
                result.documents.append(docs[i]);
    return result;
}

} // namespace interchange
