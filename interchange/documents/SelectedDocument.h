#pragma once
// A document of a list made for the export or the import: its kind as offered, its
// key, number and date, and the clerk's tick.

#include <QDate>
#include <QString>

namespace interchange {

struct SelectedDocument {
    bool selected = true;
    QString docTypeId;  // the kind's id
    QString uqId;       // the header's key, as stored
    QString oznDok;     // its number (a shipment's mark), as stored
    QDate docDate;

    // "SPEDFAKT 12-09 (ključ 01AB000001)": how messages name the document.
    QString label() const;
};

} // namespace interchange
