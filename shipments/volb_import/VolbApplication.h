#pragma once
// Applies the single shipments read from a VOLB file under the consolidated header
// they were read on: one pojpos_z row per item, numbered under the header's
// position, stamped by the form set, with the parties' NAD texts (the consignee is
// the importer, the forwarder the importer's default forwarder) and the gross and
// packages into the warehouse fields, and the header's totals and count, all in one
// transaction. A failing item rolls everything back, buffers included, and is named;
// nothing is applied under another header than the one the file was read on.

#include "shipments/volb_import/VolbItem.h"

#include <QList>
#include <QString>
#include <functional>

namespace platform {
class Cursor;
}

namespace shipments {

struct ShipmentFormSetInfo;

class VolbApplication {
public:
    struct Result {
        int added = 0;
        QString error;   // for the clerk; empty on success
        bool cancelled = false;   // the clerk stopped it: nothing written
        bool ok() const { return error.isEmpty() && !cancelled; }
    };
    // header: the form set's zbpos_z on the current header (saved); items: its
    // pojpos_z, in the same data session. readOnHeader: uq_id of the header that was
    // current when the file was read. progress, before each item (done, total): false
    // stops the application and keeps nothing.
    static Result apply(platform::Cursor& header, platform::Cursor& items, const QString& readOnHeader,
                        const QList<VolbItem>& volb, const ShipmentFormSetInfo& formSet,
                        const std::function<bool(int done, int total)>& progress = {});
};

} // namespace shipments
