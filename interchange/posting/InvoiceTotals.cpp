/*
 * Sorts the converted bases of an invoice's lines by exemption position and tax rate while adding
 * up the gross sums.
 */
#include "interchange/posting/InvoiceTotals.h"

#include "interchange/posting/PostingRules.h"

namespace interchange {

InvoiceTotals InvoiceTotals::of(const InvoiceRecord& invoice)
{
    InvoiceTotals t;
    const platform::Decimal r = invoice.rate();
    for (const InvoiceLine& line : invoice.lines) {
        const platform::Decimal base = PostingRules::kuna(line.iznbp, r);
        t.grossKuna += base + PostingRules::kuna(line.iznpor, r);
        t.grossDoc += line.iznos;
        // The tax rate matters only for position 0. A base of 100 at position 2 goes to
        // byPosition[2] whatever its rate.
        if (line.bookPosition == 0) {
            if (line.porStopa.isZero())
                t.zeroRateBase += base;
            else
                t.taxableBase += base;
        } else if (line.bookPosition >= 1 && line.bookPosition <= 5) {
            t.byPosition[line.bookPosition] += base;
        }
    }
    return t;
}

} // namespace interchange
