#pragma once
// The two work cursors of every shipment form set: pojpos_obracun (the charge
// lines) and pojpos_fakvripos (the goods values), made empty when the form set
// loads, registered as data sources under the shipment row and closed when it
// unloads.

#include <QString>

namespace platform {
class DataSession;
}
namespace framework {
class xfrmsetdatastd;
}

namespace shipments {

class ShipmentWorkCursors {
public:
    // Both cursors, empty (made anew when they are open); false when one could not be made.
    static bool create(platform::DataSession& session);
    static void close(platform::DataSession& session);
    // Both as data sources of the form set, their parent the shipment alias.
    static void adddatasources(framework::xfrmsetdatastd& formSet, const QString& parent = QStringLiteral("POJPOS_Z"));
};

} // namespace shipments
