#pragma once
// One declared goods value of a shipment: an amount and its letter currency code,
// as the memo fakvripos and the cursor pojpos_fakvripos hold it.

#include "platform/value/Decimal.h"

#include <QString>

namespace shipments {

struct GoodsValue {
    platform::Decimal fakvri;
    QString cid_val;

    friend bool operator==(const GoodsValue&, const GoodsValue&) = default;
};

} // namespace shipments
