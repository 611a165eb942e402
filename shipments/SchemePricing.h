#pragma once
// The charge-scheme application on the real calculators: the scheme's items from
// the scheme reader, contracts from the contract price calculator and rates from
// the currency converter, each made for this one application and released at its
// end (the converter only for the variants that convert). Also what the application
// takes of a shipment: the party keys by marker, the sender's NAD text, measures,
// goods values and the header's date.

#include "shipments/ChargeSchemeApplication.h"

#include "platform/db/Record.h"

#include <functional>

namespace platform {
class Database;
}
namespace framework {
class MessageSink;
}

namespace shipments {

class SchemePricing {
public:
    // The key of every party a marker names (PartyTypeMarker), from the value of its
    // partner field (the box or the row of pojpos_z).
    static QList<ChargeSchemeApplication::PartyKey> partiesOf(
        const std::function<QString(const QString& field)>& partnerValue);
    // The input of a single shipment (pojpos_z) and its header (zbpos_z) as the rows
    // hold them; goods values from the memo fakvripos. Items are read by apply.
    static ChargeSchemeApplication::Input inputOf(const platform::Record& shipment, const platform::Record& header,
                                                  const ChargeSchemeApplication::Variant& variant);
    // The lines of the scheme of that mark for the input (its items replaced by the
    // scheme's); no lines for a mark of no scheme. Calculator errors go to the sink.
    static ChargeSchemeApplication::Result apply(platform::Database& db, const QString& schemeMark,
                                                 ChargeSchemeApplication::Input input,
                                                 framework::MessageSink* sink = nullptr);
};

} // namespace shipments
