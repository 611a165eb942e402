#pragma once
// One single shipment read from a VOLB shipment file.

#include "shipments/GoodsValue.h"

#include "platform/value/Decimal.h"

#include <QList>
#include <QString>

namespace shipments {

struct VolbItem {
    QString key;             // the item number, blanks removed
    QString uvoznik_id;      // our partner key of the importer, blank when not translated
    QString posiljalac_id;   // the same of the sender
    QString opisrobe;
    QString popr_dok;
    QString signo;
    QString napomena;
    QString opiskoleta;
    platform::Decimal brojkoleta;
    platform::Decimal brutto;
    platform::Decimal volumen;
    platform::Decimal obr_kg;
    platform::Decimal lade_m;
    platform::Decimal goodsvalue;
    QString goodsvaluecurr;

    // The goods value of the G00 record as the single shipment's goods values: one
    // row when it has an amount and a currency.
    QList<GoodsValue> goodsValues() const
    {
        if (goodsvalue > platform::Decimal(0) && !goodsvaluecurr.trimmed().isEmpty())
            return {{goodsvalue, goodsvaluecurr.trimmed()}};
        return {};
    }
};

} // namespace shipments
