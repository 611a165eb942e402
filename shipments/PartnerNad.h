#pragma once
// Partners of the directory (imenik) as the shipment rules take them: the NAD text
// of the partner's whole row (its upper-case field names in table order) and its
// default forwarder. Read as stored, once per key for the object's life.

#include "platform/db/DataSession.h"

#include <QHash>

namespace shipments {

class PartnerNad {
public:
    struct Partner {
        bool found = false;
        QString nad;
        QString forwarder;   // id_otpr
    };
    explicit PartnerNad(platform::Database& db);

    // Nothing found for an empty key or a key of no partner.
    Partner of(const QString& key);

private:
    platform::DataSession s_;
    QHash<QString, Partner> known_;
};

} // namespace shipments
