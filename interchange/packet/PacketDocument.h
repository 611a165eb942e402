#pragma once
// A document as a packet carries it: its kind, key, number and date, its header row
// and its child rows, values in the field order of their tables.

#include "interchange/documents/SelectedDocument.h"
#include "platform/db/Catalog.h"

#include <QList>
#include <memory>
#include <optional>

namespace interchange {

struct PacketDocument {
    QString docTypeId;      // the kind's id
    QString uqId;           // the header's key, without trailing blanks
    QString oznDok;         // without trailing blanks
    QDate docDate;
    std::shared_ptr<const platform::TableDef> headerTable;
    std::shared_ptr<const platform::TableDef> childTable;
    QList<platform::Value> header;
    QList<QList<platform::Value>> children;

    SelectedDocument listed() const { return {true, docTypeId, uqId, oznDok, docDate}; }
    QString label() const { return listed().label(); }
};

} // namespace interchange
