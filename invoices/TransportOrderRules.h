#pragma once
// The rules of a transport order: the clerk who makes a new order; the consignee,
// which unloads at its own address and clears for import through its forwarder;
// the unloading and loading parties with their address texts; the other parties'
// NAD texts; the currency's codes.

#include "invoices/RuleBoxes.h"
#include "platform/db/Record.h"

namespace invoices {

class TransportOrderRules {
public:
    // The logged-in user, as stored for them.
    struct Clerk {
        QString name;
        QString tel;
        QString fax;
        QString gsm;
        QString email;
    };

    // The clerk fields of a new order (an order that exists keeps its clerk).
    static void newOrder(const Clerk& clerk, RuleBoxes& boxes);
    // The rule of the box once its value is accepted, with the record its lookup
    // handed back; false for a box without a rule.
    static bool accepted(const QString& box, const platform::Record& pick, RuleBoxes& boxes);
};

} // namespace invoices
