#pragma once
// What the party boxes of every document share: the NAD text of the partner picked,
// and a consignee that an importer or a delivery partner fills while it is empty.

#include "invoices/RuleBoxes.h"
#include "platform/db/Record.h"

namespace invoices {

class PartyRules {
public:
    // One line per column of the picked record; "=" for an empty pick.
    static QString nadText(const platform::Record& pick);
    // The consignee (`id_koris`) takes the key while it is empty.
    static void fillEmptyConsignee(const QString& key, RuleBoxes& boxes);
    // The box's column of the picked record into the target box, when the record has it.
    static void copyColumn(const platform::Record& pick, const char* column, const QString& box, RuleBoxes& boxes);
};

} // namespace invoices
