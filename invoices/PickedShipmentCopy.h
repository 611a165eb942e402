#pragma once
// Which columns of a picked shipment (a `pojpos_z` row) a document copies, in the
// order it copies them: each through its box, so that the box's own rule runs, or
// straight into the field. Columns the record lacks are skipped.

#include "invoices/RuleBoxes.h"
#include "platform/db/Record.h"

#include <QList>

namespace invoices {

class PickedShipmentCopy {
public:
    enum class Into { Box, Field };
    struct Column {
        QString column;
        QString target;
        Into into = Into::Box;
    };

    explicit PickedShipmentCopy(QList<Column> columns) : columns_(std::move(columns)) {}

    const QList<Column>& columns() const { return columns_; }
    void apply(const platform::Record& picked, RuleBoxes& boxes) const;

    // The kuna invoice: the consignee and the sender before the importer, so that a
    // shipment without consignee leaves the importer there; the control number after
    // the office and the date, so that it ends as the shipment's own.
    static const PickedShipmentCopy& invoice();
    // The foreign invoice, from the shipment with its header, fields in the order of
    // their names: a received shipment, and a dispatched one (consignee and sender
    // swapped).
    static const PickedShipmentCopy& foreignReceived();
    static const PickedShipmentCopy& foreignDispatched();
    // The air and sea invoices, from the waybill picker's row: the house and master
    // bills too, the chargeable weight where the form has its box; loading metres and
    // volume, which no box shows, straight into the fields that contracts price on.
    static const PickedShipmentCopy& waybill(bool chargeableWeight);
    // The credit note, from the credited invoice's header.
    static const PickedShipmentCopy& creditedInvoice();
    // The delivery note: parties, gross weight, goods and packages.
    static const PickedShipmentCopy& deliveryNote();
    // The calculation sheet: sender, gross weight, scheme, goods and packages.
    static const PickedShipmentCopy& calculationSheet();

private:
    QList<Column> columns_;
};

} // namespace invoices
