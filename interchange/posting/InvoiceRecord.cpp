/*
 * Tells a kuna invoice from a foreign one and gives the factor that turns its amounts into kuna.
 */
#include "interchange/posting/InvoiceRecord.h"

#include "interchange/posting/PostingConstants.h"

namespace interchange {

bool InvoiceRecord::isKuna() const
{
    return nidVal.trimmed() == PostingConstants::KunaCode;
}

platform::Decimal InvoiceRecord::rate() const
{
    if (isKuna() || !hnbRate)
        return platform::Decimal(1);
    return *hnbRate;
}

} // namespace interchange
