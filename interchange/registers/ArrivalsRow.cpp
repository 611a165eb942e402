/*
 * Flattens a line into 17 values, as many as ArrivalsBook::columns() has, so a new field must
 * enter both at the same place.
 */
#include "interchange/registers/ArrivalsRow.h"

namespace interchange {

QList<platform::Value> ArrivalsRow::values() const
{
    return {uqId,         datumIzrade,     pozicija,  inospedId,       posiljatelj,       napomena,
            registracija, ciPrKontbr,      pristigloBrutto, sklbrutto, pristigloKoleta, pristigloPosiljki,
            zuq,          exw,             daf,       ddu,             avio};
}

} // namespace interchange
