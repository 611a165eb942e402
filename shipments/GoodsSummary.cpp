/*
 * Adds up, in one pass, the kept values in the currency of the first kept one: 100 EUR, 50 USD and
 * 20 EUR give 120 EUR.
 */
#include "shipments/GoodsSummary.h"

#include "shipments/GoodsValueMemo.h"

namespace shipments {

GoodsSummary GoodsSummary::of(const QList<GoodsValue>& values)
{
    GoodsSummary s;
    bool first = true;
    for (const GoodsValue& v : values) {
        if (!GoodsValueMemo::keeps(v))
            continue;
        const QString currency = v.cid_val.trimmed();
        if (first) {
            s.cid_val = currency;
            first = false;
        }
        // The comparison minds letter case.
        if (currency == s.cid_val)
            s.vrijednost += v.fakvri;
    }
    return s;
}

} // namespace shipments
