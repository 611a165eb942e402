#pragma once
// The totals of an invoice over all its lines, kuna values line by line at its rate.

#include "interchange/posting/InvoiceRecord.h"

#include <array>

namespace interchange {

struct InvoiceTotals {
    platform::Decimal grossKuna;     // R(base) + R(tax) of every line
    platform::Decimal grossDoc;      // total of every line in the document currency
    platform::Decimal taxableBase;   // R(base) of the lines of position 0 with a rate
    platform::Decimal zeroRateBase;  // R(base) of the lines of position 0 and rate 0
    std::array<platform::Decimal, 6> byPosition{};  // R(base) of positions 1 to 5 (index 0 unused)

    static InvoiceTotals of(const InvoiceRecord& invoice);
};

} // namespace interchange
