/*
 * Flattens a line into 22 values, as many as IssuedInvoicesBook::columns() has, so a new field
 * must enter both at the same place.
 */
#include "interchange/registers/IssuedInvoiceRow.h"

namespace interchange {

QList<platform::Value> IssuedInvoiceRow::values() const
{
    return {uqId,      datumDok,  oznDok,    pozicija,  idKupca,   iznos,    nepodpdv, oslpdvizv,
            oslpdvost, oslpdvtuz, nijepdvel, stopanula, osnovica,  iznpor,   porStopa, idPorosl,
            knjfaktpoz, kupac,    nidVal,    kidVal,    periodOd,  periodDo};
}

} // namespace interchange
