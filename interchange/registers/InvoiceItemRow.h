#pragma once
// An invoice item as the book of issued invoices reads it.

#include "platform/value/Decimal.h"

#include <QString>

namespace interchange {

struct InvoiceItemRow {
    QString idParent;
    platform::Decimal iznbp;
    platform::Decimal iznpor;
    platform::Decimal iznos;
    platform::Decimal porStopa;
    QString idPorosl;       // exemption code; empty without exemption
};

} // namespace interchange
