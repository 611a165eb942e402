/*
 * Appends one item's matrix to three open cursors, linking rule rows to tariff rows by uq_id and
 * zone columns to the item, and stops at the first refused append or value.
 */
#include "masterdata/TariffMatrixBuilder.h"

namespace masterdata {

QString TariffMatrixBuilder::zoneIndex(int zone)
{
    // Zero-padded to two digits, so 1 gives "01" and 10 gives "10", and text order matches zone
    // order.
    return QStringLiteral("%1").arg(zone, 2, 10, QChar(u'0'));
}

QString TariffMatrixBuilder::zoneName(int zone)
{
    return QStringLiteral("ZONA") + zoneIndex(zone);
}

bool TariffMatrixBuilder::build(platform::Cursor& ugoVal, platform::Cursor& ugoRow, platform::Cursor& ugoCol,
                                const QString& itemId, platform::EngineError* error)
{
    auto fail = [&](const platform::Cursor& c) {
        if (error)
            *error = c.lastError();
        return false;
    };
    for (int r = 0; r < TariffRows; ++r) {
        if (!ugoVal.append() || !ugoVal.setValue(u"id_parent", itemId))
            return fail(ugoVal);
        // Reads uq_id from the tariff row just appended, so the two appends must stay paired.
        if (!ugoRow.append() || !ugoRow.setValue(u"id_parent", ugoVal.value(u"uq_id")))
            return fail(ugoRow);
    }
    for (int z = 1; z <= ZoneColumns; ++z)
        if (!ugoCol.append() || !ugoCol.setValue(u"id_parent", itemId) || !ugoCol.setValue(u"col_index", zoneIndex(z)) ||
            !ugoCol.setValue(u"col_name", zoneName(z)))
            return fail(ugoCol);
    return true;
}

} // namespace masterdata
