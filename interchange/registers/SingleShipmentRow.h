#pragma once
// A single shipment as the arrivals book reads it.

#include <QString>

namespace interchange {

struct SingleShipmentRow {
    QString uqIduzbpos;  // the header it arrived with
    QString napomena;
    QString idInootpr;   // foreign forwarder (partner key)
    QString idParit;     // delivery term
};

} // namespace interchange
