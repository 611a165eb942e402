#pragma once
// The rules of an invoice header's boxes other than the due date's: the currency's
// codes, the importer that fills an empty consignee, the advance paid with the
// amount to pay and the payments text, and the comparison of the position with the
// shipment mark (the colour of both boxes, the warning before a save).

#include "invoices/RuleBoxes.h"
#include "platform/db/Record.h"

namespace invoices {

class HeaderRules {
public:
    static inline const QString AdvanceText = QStringLiteral("Uplaćeno avansom od ");
    static inline const QString PositionWarning = QStringLiteral("Pozicija i oznaka pošiljke se razlikuju");

    // The rule of the box once its value is accepted, with the record its lookup
    // handed back; false for a box without one here.
    static bool accepted(const QString& box, const platform::Record& pick, RuleBoxes& boxes);

    // Both boxes filled and their values differ (blanks at the ends ignored).
    static bool markDiffers(const QString& mark, const QString& position);
    // The position does not begin with the shipment mark (trimmed); an empty mark never.
    static bool positionDiffers(const QString& position, const QString& mark);
};

} // namespace invoices
