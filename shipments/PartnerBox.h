#pragma once
// A partner box of a shipment form (carrier, forwarders, consignee, sender): an
// accepted partner writes the NAD text of its lookup result set, one line per
// field of the picked record (RotateArray, ArrayToNad), into the text field beside
// it; an empty result set writes "=".

#include "framework/binding/xtxtbase.h"

namespace shipments {

class PartnerBox : public framework::xtxtbase {
    Q_OBJECT
public:
    explicit PartnerBox(QWidget* parent = nullptr, const QString& nadField = QString());

    // The field of the NAD text: a field of the box's own alias, or "alias.field".
    QString cnadfield;

    bool updateruledobjects(framework::ValueArray& laData) override;

    // The NAD text of a lookup result set (names in the first row, values in the second).
    static QString nadof(const framework::ValueArray& laData);

protected:
    // Writes the NAD text into cnadfield of the current row; false without one.
    bool writenad(const framework::ValueArray& laData);
};

} // namespace shipments
