#pragma once
// Stand-ins for the shipment boxes, memo grids, work cursors and the status dialog.

#include "framework/binding/xtxtbase.h"
#include "framework/grid/xgrdstdmemo.h"

namespace platform {
class DataSession;
}
namespace framework {
class xfrmsetdatastd;
}

namespace shipments::parts {

framework::xtxtbase* box(QStringView rule, QWidget* parent);
framework::xgrdstdmemo* goodsGrid(QWidget* parent);
framework::xgrdstdmemo* chargeGrid(QWidget* parent);
bool createCursors(platform::DataSession& s);
void closeCursors(platform::DataSession& s);
void addSources(framework::xfrmsetdatastd& fs);
// The status the clerk chose; nothing when the dialog was left.
std::optional<QString> askStatus(const QString& current, QWidget* parent);

} // namespace shipments::parts
