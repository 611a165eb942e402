/*
 * Writes the form set's kind, direction and sign into a row before it is saved and fills in a
 * missing status.
 */
#include "shipments/ShipmentStamp.h"

namespace shipments {

using platform::Value;

QString ShipmentStamp::statusOnSave(const QString& status)
{
    // A status of blanks alone counts as missing; another one is returned untrimmed, as it was
    // stored.
    return status.trimmed().isEmpty() ? FirstStatus : status;
}

bool ShipmentStamp::stamp(const ShipmentFormSetInfo& formSet, platform::Record& row)
{
    if (formSet.browser)
        return false;
    row.set(u"item_id", Value(QString::fromUtf8(formSet.itemId)));
    row.set(u"oper_id", Value(QString::fromUtf8(formSet.operId)));
    row.set(u"oper_sign", Value(formSet.operSign));
    row.set(u"logstatcode", Value(statusOnSave(row.get(u"logstatcode").text())));
    return true;
}

} // namespace shipments
