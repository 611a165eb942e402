#pragma once
// A small table kept as text in a memo field, in one of two formats:
//
// "DEL:" delimited memo rows: one line per row, each field's text followed by the
//   field delimiter (the last one too), every line ended by a carriage return.
//   Character fields at full width, numbers right-aligned in the field's width with
//   its decimals and the decimal comma, dates dd.mm.yyyy, logicals ".t."/".f.".
//   The format has no escape, so a value holding the delimiter or a line break
//   cannot be kept: refusal() tells why, and write() refuses such a cursor.
// "XML:" XML memo rows: every row of the cursor as element-centric XML (an element
//   per row, named after the cursor, with an element per field), optionally with an
//   inline schema of the fields.
//
// Reading is tolerant (extra parts dropped, missing fields blank, a part that is no
// number or no date read as 0 or the empty date); writing is byte-exact.

#include "framework/messages/MessageSink.h"
#include "platform/db/DataSession.h"

#include <functional>
#include <optional>

namespace framework {

class MemoRows {
public:
    enum class Format { Delimited, Xml };
    // "DEL:" or "XML:" (case and surrounding blanks ignored); nothing for another name.
    static std::optional<Format> formatFromName(const QString& name);

    MemoRows(Format format, const QString& delimiter,
             const platform::SessionSettings& settings = platform::SessionSettings::setBlock());

    // Choices of the XML format: an inline schema ahead of the rows (name, type,
    // width and decimals of every field), text fields with their trailing blanks,
    // the name of the row element (empty: the cursor's alias), the encoding named in
    // the declaration (empty: UTF-8; with "Windows-1250" a character the code page
    // lacks is written as a character reference), the line break after the
    // declaration and every element line with a tab per level of nesting (none: one
    // line), and angle references: "<" and ">" of text fields written "&#60;" and
    // "&#62;", and the "&" of an "&lt" or "&gt" in a memo written "&amp;" outside its
    // CDATA section, so that the text holds no "&lt" or "&gt" of its own.
    struct XmlOptions {
        bool inlineSchema = false;
        bool keepTrailingBlanks = false;
        QString rowElement;
        QString encoding;
        QString lineBreak = QStringLiteral("\r\n");
        bool indent = true;
        bool angleReferences = false;
    };
    // The root element of the XML format.
    static QString xmlRoot() { return QStringLiteral("data"); }
    MemoRows& setXmlOptions(const XmlOptions& options)
    {
        xml_ = options;
        return *this;
    }

    // The namespace of the inline schema's elements: <schema:table name="row element">
    // holding one <schema:field name= type= width= decimals=/> per field.
    static QString schemaNamespace() { return QStringLiteral("urn:spedicija:memorows-schema"); }

    Format format() const { return format_; }
    // The delimiter as lines are split at it: without surrounding blanks.
    QString delimiter() const { return splitAt_; }

    // Appends the rows of the memo text to the cursor, then makes its first row
    // current. An empty text gives one blank row. False, with the reason and nothing
    // appended, for an XML text that does not read or a delimiter of blanks only.
    bool read(platform::Cursor& cursor, const QString& text, QString* error = nullptr) const;

    // Whether a row goes into the memo; called with the row current.
    using RowRule = std::function<bool(const platform::Cursor&)>;
    // The memo text of the cursor's rows from the top (delimited: those the rule
    // keeps); the cursor is left after its last row. Nothing, with the reason, when a
    // value cannot be kept in the format; that value's row is then current. A memo
    // grid checks its cells with refusal() before it comes to this.
    std::optional<QString> write(platform::Cursor& cursor, const RowRule& rule = {}, QString* error = nullptr) const;

    // The delimited format over rows of values instead of a cursor, for callers that
    // keep the rows themselves. rowsOf reads as read() fills rows (values as the
    // fields hold them), but an empty text gives no row; textOf writes as write().
    QList<QList<platform::Value>> rowsOf(const QList<platform::FieldDef>& fields, const QString& text) const;
    std::optional<QString> textOf(const QList<platform::FieldDef>& fields, const QList<QList<platform::Value>>& rows,
                                  QString* error = nullptr) const;

    // Why a value cannot be kept in a delimited memo row with this delimiter (it holds
    // the delimiter or a line break), in words for the clerk; empty when it can. A
    // value other than text is judged by its written form (a decimal comma, a date's
    // points).
    static QString refusal(const platform::Value& value, const QString& delimiter);

    // The procedures: append the rows of the text to the selected cursor of the
    // session, or give the memo text of all its rows. An unknown format, no selected
    // cursor or a refused text or cursor is told to the sink; memotocursor then
    // returns false, CursorToMemo nothing. tcname is not used.
    static bool memotocursor(platform::DataSession& session, const QString& tctext, const QString& tcformat,
                             const QString& tcdelimiter, MessageSink* sink = nullptr);
    static std::optional<QString> CursorToMemo(platform::DataSession& session, const QString& tcname,
                                               const QString& tcformat, const QString& tcdelimiter,
                                               MessageSink* sink = nullptr);

private:
    // The current row's line, with its carriage return, in the delimited format.
    QString rowText(const platform::Cursor& cursor) const;
    void readLine(platform::Cursor& cursor, const QString& line) const;
    QStringList partsOf(const QString& line) const;
    QString lineOf(const QList<platform::FieldDef>& fields, const QList<platform::Value>& values) const;
    bool readXml(platform::Cursor& cursor, const QString& text, QString* error) const;
    QString writeXml(platform::Cursor& cursor) const;
    QString fieldText(const platform::FieldDef& f, const platform::Value& v) const;
    platform::Value partValue(const platform::FieldDef& f, const QString& part) const;

    Format format_;
    QString delimiter_;   // as given, written after every field
    QString splitAt_;     // trimmed, read at
    platform::SessionSettings settings_;
    XmlOptions xml_;
};

} // namespace framework
