/*
 * Makes, registers and closes the charge-line and goods-value cursors as a pair, with the alias
 * names taken from the two memo classes in each step.
 */
#include "shipments/ShipmentWorkCursors.h"

#include "shipments/ChargeLineMemo.h"
#include "shipments/GoodsValueMemo.h"

#include "framework/forms/xfrmsetdatastd.h"
#include "platform/db/DataSession.h"

namespace shipments {

bool ShipmentWorkCursors::create(platform::DataSession& session)
{
    // Closing first lets create run again while the aliases are still open. If the first cursor
    // cannot be made, the second is not tried.
    close(session);
    return session.createCursor(ChargeLineMemo::Alias, ChargeLineMemo::fields()) &&
           session.createCursor(GoodsValueMemo::Alias, GoodsValueMemo::fields());
}

void ShipmentWorkCursors::close(platform::DataSession& session)
{
    for (const QString& alias : {ChargeLineMemo::Alias, GoodsValueMemo::Alias})
        if (session.isOpen(alias))
            session.close(alias);
}

void ShipmentWorkCursors::adddatasources(framework::xfrmsetdatastd& fs, const QString& parent)
{
    for (const QString& alias : {ChargeLineMemo::Alias, GoodsValueMemo::Alias})
        fs.setdatasourceprop(alias.toUpper(), QStringLiteral("PARENTALIAS"), platform::Value(parent.toUpper()));
}

} // namespace shipments
