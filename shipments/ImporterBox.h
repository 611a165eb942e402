#pragma once
// The importer box ID_UVOZNIK1: an accepted importer goes into the consignee box
// when that holds another partner; with ltakeforwarder the importer's default
// forwarder (the result set's "ID_OTPR", empty or not) goes into the forwarder
// box, a result set without that field leaving it alone; then tx_uvoz takes the
// importer's NAD text. Each box set is checked and runs its own rule.

#include "shipments/PartnerBox.h"

namespace shipments {

class ImporterBox : public PartnerBox {
    Q_OBJECT
public:
    explicit ImporterBox(QWidget* parent = nullptr, bool takeForwarder = true);

    bool ltakeforwarder;
    QString cconsigneebox = QStringLiteral("ID_KORISNIK1");
    QString cforwarderbox = QStringLiteral("ID_OTPREMNIK1");

    bool updateruledobjects(framework::ValueArray& laData) override;

    // The column of a lookup result set by its name (case ignored); -1 for none.
    static int columnof(const framework::ValueArray& laData, QStringView name);
};

} // namespace shipments
