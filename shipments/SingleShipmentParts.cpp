/*
 * Builds the two memo grids of a shipment and looks after the work cursors they show. Each grid
 * takes its cursor's alias and its memo field from ChargeLineMemo or GoodsValueMemo, the classes
 * that also give createCursors the fields. The aliases thus tie grid, cursor and data source
 * together, and addSources puts both cursors under POJPOS_Z.
 */
#include "shipments/SingleShipmentParts.h"

#include "shipments/ChargeLineMemo.h"
#include "shipments/GoodsValueMemo.h"

#include "framework/forms/xfrmsetdatastd.h"
#include "platform/db/DataSession.h"

namespace shipments::parts {

framework::xtxtbase* box(QStringView, QWidget* parent)
{
    return new framework::xtxtbase(parent);
}

static framework::xgrdstdmemo* grid(QWidget* parent, const QString& cursor, const QString& memo, const char* name)
{
    auto* g = new framework::xgrdstdmemo(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->recordsource = cursor;
    g->cdatasource = memo;
    g->cflddelimiter = QStringLiteral("/");
    return g;
}

framework::xgrdstdmemo* goodsGrid(QWidget* parent)
{
    return grid(parent, GoodsValueMemo::Alias, GoodsValueMemo::Memo, "fakvripos");
}

framework::xgrdstdmemo* chargeGrid(QWidget* parent)
{
    return grid(parent, ChargeLineMemo::Alias, ChargeLineMemo::Memo, "obracun");
}

bool createCursors(platform::DataSession& s)
{
    // Closing first lets the call be repeated in one session, as both aliases have to be free.
    closeCursors(s);
    // The goods cursor is not tried once the charge cursor fails; closeCursors copes with just one
    // of them open.
    return s.createCursor(ChargeLineMemo::Alias, ChargeLineMemo::fields()) &&
           s.createCursor(GoodsValueMemo::Alias, GoodsValueMemo::fields());
}

void closeCursors(platform::DataSession& s)
{
    for (const QString& a : {ChargeLineMemo::Alias, GoodsValueMemo::Alias})
        if (s.isOpen(a))
            s.close(a);
}

void addSources(framework::xfrmsetdatastd& fs)
{
    for (const QString& a : {ChargeLineMemo::Alias, GoodsValueMemo::Alias})
        fs.setdatasourceprop(a.toUpper(), QStringLiteral("PARENTALIAS"), platform::Value(QStringLiteral("POJPOS_Z")));
}

std::optional<QString> askStatus(const QString&, QWidget*)
{
    return std::nullopt;
}

} // namespace shipments::parts
