#pragma once
// The text in which a provider hands rows to its caller: the rows of a work cursor
// as XML memo rows (MemoRows, format "XML:") with the inline schema of every field
// (name, type, width, decimals) ahead of the rows and text fields with their
// trailing blanks. Each row is an element named after the work cursor; memo values
// stand in CDATA sections. The caller turns the text back into a cursor of its own.

#include "platform/db/DataSession.h"

#include <optional>

namespace framework {

class XmlDataBuffer {
public:
    // How the text is laid out (MemoRows::XmlOptions tells each choice): with or
    // without the schema, the row element's name (empty: the cursor's alias), the
    // encoding the declaration names, line breaks and indentation, angle references.
    struct Options {
        bool inlineSchema = true;
        QString rowElement;
        QString encoding;
        QString lineBreak = QStringLiteral("\r\n");
        bool indent = true;
        bool angleReferences = false;
    };

    // Every row of the cursor from the top; the cursor is left after its last row.
    // Nothing, with the reason, when a value cannot be written (a control character).
    static std::optional<QString> write(platform::Cursor& cursor, QString* error = nullptr);
    static std::optional<QString> write(platform::Cursor& cursor, const Options& options, QString* error = nullptr);
    // The rows of a work cursor with the given fields: one per record, none for an
    // empty list. The cursor is made and closed in the session under `alias`.
    static std::optional<QString> write(platform::DataSession& session, const QString& alias,
                                        const QList<platform::FieldDef>& fields, const QList<platform::Record>& rows,
                                        QString* error = nullptr);
    static std::optional<QString> write(platform::DataSession& session, const QString& alias,
                                        const QList<platform::FieldDef>& fields, const QList<platform::Record>& rows,
                                        const Options& options, QString* error = nullptr);

    // The fields of the inline schema, in order; nothing, with the reason, when the
    // text is no buffer or its schema names a field that cannot be made.
    static std::optional<QList<platform::FieldDef>> fields(const QString& text, QString* error = nullptr);
    // Makes an in-memory cursor `alias` with the buffer's fields, appends its rows and
    // selects it, positioned on the first row. False, with the reason and no cursor
    // made, when the text is no buffer.
    static bool toCursor(platform::DataSession& session, const QString& text, const QString& alias,
                         QString* error = nullptr);
};

} // namespace framework
