#include "invoices/DeliveryNoteRules.h"

#include "invoices/AddressText.h"
#include "invoices/PartyRules.h"
#include "invoices/PickedShipmentCopy.h"

namespace invoices {

using platform::Record;
using platform::Value;

bool DeliveryNoteRules::accepted(const QString& box, const Record& pick, RuleBoxes& boxes)
{
    const QString address = QStringLiteral("adresaisporuke");
    if (box == u"id_uvoz") {
        PartyRules::fillEmptyConsignee(boxes.value(box).text(), boxes);
        const QString nad = PartyRules::nadText(pick);
        boxes.write(QStringLiteral("tx_uvoz"), nad);
        if (boxes.blank(QStringLiteral("id_primat"))) {
            boxes.set(address, Value(AddressText::deliveryNote(nad)));
            contactFrom(pick, boxes);
        }
    } else if (box == u"id_primat") {
        PartyRules::fillEmptyConsignee(boxes.value(box).text(), boxes);
        const QString nad = PartyRules::nadText(pick);
        boxes.write(QStringLiteral("tx_primat"), nad);
        boxes.set(address, Value(AddressText::deliveryNote(nad)));
        contactFrom(pick, boxes);
    } else if (box == u"id_koris") {
        boxes.write(QStringLiteral("tx_koris"), PartyRules::nadText(pick));
    } else if (box == u"id_posilj") {
        boxes.write(QStringLiteral("tx_posilj"), PartyRules::nadText(pick));
    } else {
        return false;
    }
    return true;
}

bool DeliveryNoteRules::header(const QString& box, const Record& pick, RuleBoxes& boxes)
{
    if (box == u"id_pojpos") {
        PickedShipmentCopy::deliveryNote().apply(pick, boxes);
        return true;
    }
    return accepted(box, pick, boxes);
}

void DeliveryNoteRules::contactFrom(const Record& pick, RuleBoxes& boxes)
{
    PartyRules::copyColumn(pick, "OSOBA_1", QStringLiteral("ref_primat"), boxes);
    PartyRules::copyColumn(pick, "TEL_1", QStringLiteral("tel_primat"), boxes);
}

} // namespace invoices
