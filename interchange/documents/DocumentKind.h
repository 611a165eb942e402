#pragma once
// One kind of document that the export, the older export and the import offer:
// where its rows stand and how the list shows it.

#include <QString>
#include <QStringList>

namespace interchange {

struct DocumentKind {
    QString id;             // as offered and carried in a packet ("ZBPOS", ..., "ADEVFAKT")
    QString caption;        // "Vrsta dokumenta"
    QString table;          // the header rows
    QString itemId;         // the item_id of its headers
    QString markField;      // listed as the document's number
    QString dateField;      // listed as its date; the period selects by it
    bool postedFilter;      // the export may leave out the posted ones
    QString childTable;     // the child rows
    QStringList childLinks; // the child's fields that name its header, one "S" record each

    bool isInvoice() const { return postedFilter; }
};

} // namespace interchange
