#pragma once
// The goods summary of a single, air or browser shipment: vrijednost is the sum of
// the goods values that the memo keeps, in the currency of the first of them, and
// cid_val that currency (0 and blank when none is kept). Values in other
// currencies stay in the memo only.

#include "shipments/GoodsValue.h"

#include <QList>

namespace shipments {

struct GoodsSummary {
    platform::Decimal vrijednost;
    QString cid_val;

    static GoodsSummary of(const QList<GoodsValue>& values);
};

} // namespace shipments
