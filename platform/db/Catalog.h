#pragma once
// Table definitions of the database: fields, defaults, captions, field comments
// and index tags.
//
// The declarative source is one JSON file per table under data/tables/:
//   {
//     "name": "lookup", "caption": "Pregledi",
//     "fields": [
//       {"name": "lookup_id", "type": "C", "width": 20, "caption": "Šifra",
//        "comment": ["lookup_id=\"DRZAVE\"", "..."], "default": "NEWID()"},
//       {"name": "iznos", "type": "N", "width": 12, "decimals": 2}
//     ],
//     "tags": [{"name": "lookup_id", "key": "lookup_id", "unique": true},
//              {"name": "parent", "key": "id_parent+STR(rbr,4)", "descending": false}]
//   }
// Field types: C character (width), N numeric (width, decimals), D date, L logical,
// M memo, I integer, T datetime. "comment" is a string or a list of lines (joined by
// CR LF). "default" is a literal in the session format (numbers with a decimal comma,
// dates dd.mm.yyyy, logicals .T./.F.) or one of NEWID(), DATE(), DATETIME().
// "secret": true marks a field that the program never shows or hands on (a password
// hash): cursors never read it with their rows (Cursor::secret()).
// A tag key lists fields joined by "+"; UPPER(), STR(), DTOS() and TTOC() around a
// field are accepted and order as the field itself. A unique tag lets no two rows
// share its key (text compared without trailing blanks): the commit that would
// store a second one fails.

#include "platform/value/Value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace platform {

enum class FieldType : char {
    Character = 'C',
    Numeric = 'N',
    Date = 'D',
    Logical = 'L',
    Memo = 'M',
    Integer = 'I',
    DateTime = 'T',
};

struct FieldDef {
    // A number is kept as a 64-bit integer of its decimals, so its digits are at
    // most 19 and its width (sign and point included) at most 20.
    static constexpr int MaxNumericWidth = 20;

    QString name;        // lower case
    FieldType type = FieldType::Character;
    int width = 10;
    int decimals = 0;
    QString caption;
    QString comment;
    QString defaultExpr;
    bool secret = false;

    // A field of an in-memory cursor; width 0 takes the kind's own width.
    static FieldDef make(const QString& name, FieldType type, int width = 0, int decimals = 0);
    static std::optional<FieldType> typeFromLetter(QChar c);
    QChar typeLetter() const { return QChar(static_cast<char>(type)); }
    // The empty value of the field's kind (C: blanks of full width).
    Value emptyValue() const;
    // The value the field gets in a new row (NEWID() is filled by the engine).
    Value literalDefault() const;
    bool isText() const { return type == FieldType::Character || type == FieldType::Memo; }
};

struct TagDef {
    QString name;        // lower case
    QString expression;  // as written in the schema
    QList<int> fields;   // indexes into the table's fields, in key order
    bool descending = false;
    bool unique = false;
};

struct TableDef {
    QString name;        // lower case
    QString caption;
    QList<FieldDef> fields;
    QList<TagDef> tags;

    int fieldIndex(QStringView name) const;   // -1 when absent; case ignored
    const FieldDef* field(QStringView name) const;
    const TagDef* tag(QStringView name) const;
    // Parses a tag key expression into field indexes; false when it names an unknown field.
    bool parseTagKey(const QString& expression, QList<int>* fields, QString* error) const;
};

// The definitions of all tables of a schema.
class Catalog {
public:
    QList<std::shared_ptr<const TableDef>> tables() const { return tables_; }
    std::shared_ptr<const TableDef> table(QStringView name) const;
    void add(std::shared_ptr<const TableDef> t);

    // Reads every *.json of a folder (a Qt resource path or a directory).
    static Catalog loadFolder(const QString& folder, QString* error);
    // A hash of the names and bytes of those files: whether a database was brought up
    // to date from these very files is told without reading them as tables.
    static QString folderDigest(const QString& folder);
    // Parses one table file; nullptr and error on a fault.
    static std::shared_ptr<TableDef> parseTable(const QByteArray& json, QString* error);
    // A stable hash of every definition; a database records it as its schema version.
    QString fingerprint() const;

private:
    QList<std::shared_ptr<const TableDef>> tables_;
};

} // namespace platform
