#pragma once
// The book of issued invoices: one line per invoice dated in a period, with its
// total, its tax and its base split by the book position of its items' exemptions,
// ordered by currency, date and number.

#include "interchange/registers/InvoiceHeaderRow.h"
#include "interchange/registers/InvoiceItemRow.h"
#include "interchange/registers/IssuedInvoiceRow.h"
#include "platform/db/Catalog.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>

namespace interchange {

class IssuedInvoicesBook {
public:
    struct Criteria {
        QDate from;
        QDate to;
        bool allBranches = false;   // "sve poslovnice"
        bool air = false;           // "za avio prijevoz"
        bool other = false;         // "za ostale prijevoze i usluge"
        bool sea = false;           // "za brodski prijevoz"
        QString databaseId;         // this installation's id, the start of its keys

        // The kinds of the ticked boxes; empty when none is ticked (every kind).
        QStringList kinds() const;
        // The start of the keys to keep; empty for every branch or an empty id.
        QString keyPrefix() const;
        bool takes(const InvoiceHeaderRow& header) const;
    };

    // The register's columns, the same before a run and after one.
    static QList<platform::FieldDef> columns();

    // The book's lines. An item counts with its header by `idParent`; its book
    // position is that of its exemption in `bookPositions` (exemption code, trimmed,
    // to position); without an exemption row or position it counts by its rate.
    static QList<IssuedInvoiceRow> build(const QList<InvoiceHeaderRow>& headers, const QList<InvoiceItemRow>& items,
                                         const QHash<QString, int>& bookPositions, const Criteria& criteria);
};

} // namespace interchange
