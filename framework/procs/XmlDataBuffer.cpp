/*
 * Turns cursor rows into XML text that carries its own field descriptions, and such text back into
 * a cursor. Writing from a list of records first fills a temporary cursor and then takes the same
 * path as writing from an open one. Reading goes in two passes: fields() parses the schema to
 * learn what cursor to create, then MemoRows reads the rows from the same text into it. Failures
 * come back as an empty or false result, with the reason in error when the caller passes a
 * pointer.
 */
#include "framework/procs/XmlDataBuffer.h"

#include "framework/procs/MemoRows.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace framework {

using platform::FieldDef;

namespace {

// Writing and reading both get their MemoRows here, so both keep trailing blanks; reading uses the
// default options.
MemoRows codec(const platform::SessionSettings& settings, const XmlDataBuffer::Options& o = {})
{
    MemoRows m(MemoRows::Format::Xml, QString(), settings);
    m.setXmlOptions({.inlineSchema = o.inlineSchema,
                     .keepTrailingBlanks = true,
                     .rowElement = o.rowElement,
                     .encoding = o.encoding,
                     .lineBreak = o.lineBreak,
                     .indent = o.indent,
                     .angleReferences = o.angleReferences});
    return m;
}

} // namespace

std::optional<QString> XmlDataBuffer::write(platform::Cursor& cursor, QString* error)
{
    return write(cursor, Options(), error);
}

std::optional<QString> XmlDataBuffer::write(platform::Cursor& cursor, const Options& options, QString* error)
{
    return codec(cursor.session().settings(), options).write(cursor, {}, error);
}

std::optional<QString> XmlDataBuffer::write(platform::DataSession& session, const QString& alias,
                                            const QList<FieldDef>& fields, const QList<platform::Record>& rows,
                                            QString* error)
{
    return write(session, alias, fields, rows, Options(), error);
}

std::optional<QString> XmlDataBuffer::write(platform::DataSession& session, const QString& alias,
                                            const QList<FieldDef>& fields, const QList<platform::Record>& rows,
                                            const Options& options, QString* error)
{
    QList<FieldDef> plain = fields;
    for (FieldDef& f : plain)
        f.defaultExpr.clear();   // a work cursor draws no keys
    // Noted before the work cursor is created, so that the caller's selection can be put back at
    // the end.
    const QString selected = session.selectedAlias();
    std::optional<QString> text;
    if (session.createCursor(alias, plain)) {
        platform::Cursor& c = *session.cursor(alias);
        bool filled = true;
        // Putting filled last keeps an earlier failure: a later row that succeeds cannot turn it
        // back to true. With no rows it stays true, and a text without rows is written.
        for (const platform::Record& r : rows)
            filled = c.append() && c.gather(r) && filled;
        if (filled)
            text = write(c, options, error);
        else if (error)
            *error = c.lastError().message;
        // Reached whether or not the rows could be written, so the work cursor does not outlive
        // the call.
        session.close(alias);
    } else if (error) {
        *error = session.lastError().message;
    }
    if (!selected.isEmpty() && session.isOpen(selected))
        session.select(selected);
    return text;
}

std::optional<QList<FieldDef>> XmlDataBuffer::fields(const QString& text, QString* error)
{
    auto refuse = [&](const QString& why) -> std::optional<QList<FieldDef>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Allows 1 to 128 characters: a letter or underscore, then up to 127 letters, digits or
    // underscores.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,127}$"));
    QXmlStreamReader xml(text);
    QList<FieldDef> out;
    bool schema = false;
    if (xml.readNextStartElement()) {
        // Walks the children of the root element and skips whole subtrees until it meets the
        // schema's table element.
        while (xml.readNextStartElement()) {
            if (xml.namespaceUri() != MemoRows::schemaNamespace() || xml.name() != u"table") {
                xml.skipCurrentElement();
                continue;
            }
            schema = true;
            while (xml.readNextStartElement()) {
                const auto a = xml.attributes();
                const QString name = a.value(QStringLiteral("name")).toString().trimmed();
                const QString type = a.value(QStringLiteral("type")).toString().trimmed();
                const auto kind = FieldDef::typeFromLetter(type.isEmpty() ? QChar() : type[0]);
                // The fallback only gives the width checks a type to work with; an unknown letter
                // is still refused, because fits also requires kind.
                const platform::FieldType k = kind.value_or(platform::FieldType::Character);
                const int width = a.value(QStringLiteral("width")).toInt();
                const int decimals = a.value(QStringLiteral("decimals")).toInt();
                // names and widths come from outside: only what a table of the schema could hold
                const bool fits = kind && type.size() == 1 && identifier.match(name).hasMatch() &&
                                  (k != platform::FieldType::Character || (width >= 1 && width <= 254)) &&
                                  (k != platform::FieldType::Numeric ||
                                   (width >= 1 && width <= 18 && decimals >= 0 && decimals < width));
                // Missing or unreadable numbers arrive as 0 from toInt(), so a character field
                // without a width is refused. A numeric field of width 5 may have up to 4
                // decimals; 5 is refused.
                if (!fits)
                    return refuse(QStringLiteral("Opis polja \"%1\" u zapisu nije ispravan.").arg(name));
                out.append(FieldDef::make(name, k, width, decimals));
                // Moves past the end of this field element, so that the next read finds its
                // sibling rather than a child.
                xml.skipCurrentElement();
            }
            // Only the first table element counts. Parsing stops here, so a fault in the rows
            // after it does not show in this pass.
            break;
        }
    }
    // readNextStartElement() returns false both at an element's end and on a parse error, so the
    // loops can end early; only this check tells the two apart.
    if (xml.hasError())
        return refuse(QStringLiteral("Zapis u XML-u nije ispravan (redak %1): %2").arg(xml.lineNumber()).arg(xml.errorString()));
    if (!schema || out.isEmpty())
        return refuse(QStringLiteral("Zapis u XML-u nema opisa polja."));
    return out;
}

bool XmlDataBuffer::toCursor(platform::DataSession& session, const QString& text, const QString& alias, QString* error)
{
    // The schema is checked before anything is created, so a refused text leaves the session
    // untouched.
    const auto defs = fields(text, error);
    if (!defs)
        return false;
    if (!session.createCursor(alias, *defs)) {
        if (error)
            *error = session.lastError().message;
        return false;
    }
    // A cursor may be partly filled when reading fails, so it is closed rather than left to the
    // caller.
    if (!codec(session.settings()).read(*session.cursor(alias), text, error)) {
        session.close(alias);
        return false;
    }
    return true;
}

} // namespace framework
