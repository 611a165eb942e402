#pragma once
// The foreign forwarder box INOSPED_ID1: the first nwidth characters of the
// forwarder's key (blank-filled) replace those of the position when they differ,
// the rest of the position kept, and go into the position box, which runs its own
// rule (the mark follows); then inosped_tx takes the forwarder's NAD text. The
// width is 4 on the road and sea forms and in the air browser, 3 in the air form sets.

#include "shipments/PartnerBox.h"

namespace shipments {

class ForeignForwarderBox : public PartnerBox {
    Q_OBJECT
public:
    explicit ForeignForwarderBox(QWidget* parent = nullptr, int width = 4);

    int nwidth;
    QString cpositionbox = QStringLiteral("POZICIJA1");

    bool updateruledobjects(framework::ValueArray& laData) override;

    // The position with the key's prefix: ("XYZ1234", "ABCDEF", 4) gives "ABCD234".
    static QString positionwith(const QString& position, const QString& key, int width);
};

} // namespace shipments
