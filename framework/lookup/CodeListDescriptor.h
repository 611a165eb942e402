#pragma once
// A code list as data: the form set's name, its table, caption, data source and
// buffering, and the boxes of its data form in order. Kept as JSON files (one a
// list) compiled into the program beside the schema:
//
//   {"form": "valute", "table": "valuta", "caption": "Valute",
//    "datasource": "valuta",        the form set's cdatasource; omitted: the table the load selects
//    "buffermode": 3,               omitted: 5, optimistic table buffering
//    "gridomit": ["napomena"],      fields the browse grid leaves out
//    "browsemaximized": true,       the browse form fills the work area
//    "boxes": [
//      {"field": "sifra", "label": "Šifra:", "readonly": true},
//      {"field": "postbr", "label": "", "samerow": true},   "" no label; omitted: the field's caption
//      {"field": "oib", "label": "OIB:", "samerow": true},  labelled inside the row
//      {"field": "sjedmje", "label": "Mjesto:", "heading": "Sjedište"},  a title above the row
//      {"field": "osn_izn", "label": "Iznos", "lead": " ="},  a text before the row's first box
//      {"field": "lprev", "label": "", "text": "Prijevoznik"},  a check box's own text
//      {"field": "knjfaktpoz", "kind": "optiongroup", "options": ["Prvi", "Drugi"]},
//      {"field": "fispaycode", "kind": "dropdown", "options": [["GOTOVINA", "G"], ["OSTALO", "O"]]},
//      {"label": "ID :"}                                     a box bound to no field
//    ]}
//
// kind: text, check, edit, optiongroup or dropdown; omitted: check for a logical
// field, edit for a memo, text for the others. A box on the same row as the one
// before it has no label of its own unless one is given.

#include "platform/db/Catalog.h"
#include "platform/value/Value.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace framework {

struct CodeListDescriptor {
    enum class Kind { ByField, Text, Check, Edit, OptionGroup, DropDown };

    struct Option {
        QString caption;
        platform::Value code;   // a drop-down's stored code (the caption when none is given)
    };

    struct Box {
        QString field;                 // empty: bound to no field
        std::optional<QString> label;  // none: the field's caption in the database
        Kind kind = Kind::ByField;
        bool sameRow = false;
        bool readonly = false;
        QString heading;               // a title on a row of its own above the box's row
        QString lead;                  // a text between the row's label and its first box
        QString text;                  // a check box's text beside its tick
        QList<Option> options;         // option group buttons, drop-down items
    };

    QString form;         // the name it is opened by, and its settings-profile name
    QString table;        // opened under its own name
    QString caption;
    QString datasource;
    int buffermode = 5;
    bool browsemaximized = false;
    QStringList gridomit;
    QList<Box> boxes;

    // One descriptor from its JSON text; nullopt and a Croatian message when it is not one.
    static std::optional<CodeListDescriptor> parse(const QByteArray& json, QString* error);
    // Every descriptor of a folder (its *.json files, by name) and of its sub-folders.
    static QList<CodeListDescriptor> loadFolder(const QString& folder, QString* error);
    // The kind a box is built as: its own, or the one its field's type gives (text
    // for a box without a field).
    static Kind kindOf(const Box& box, const platform::FieldDef* field);
};

} // namespace framework
