#pragma once
// One item of an invoice as the accounting files see it.

#include "platform/value/Decimal.h"

#include <QString>
#include <optional>

namespace interchange {

struct InvoiceLine {
    QString sifra;                  // service code
    QString tekst;
    platform::Decimal iznbp;        // base
    platform::Decimal iznpor;       // tax
    platform::Decimal iznos;        // total
    platform::Decimal porStopa;     // tax rate in percent
    QString idPorosl;               // exemption code
    int bookPosition = 0;           // book position of the exemption row; 0 without a row
    QString schKnj;                 // the item's own posting scheme
    std::optional<QString> serviceSchKnj;  // the scheme of the service of that code; none without such a service
};

} // namespace interchange
