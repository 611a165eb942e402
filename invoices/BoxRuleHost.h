#pragma once
// What the rule boxes of a document form ask of their form set: the rule of a box
// whose value was accepted, and what follows the check of a box whatever its
// outcome (a colour that the check would otherwise overwrite).

#include "platform/db/Record.h"

namespace framework {
class DataBoundControl;
}

namespace invoices {

class BoxRuleHost {
public:
    virtual ~BoxRuleHost() = default;
    // The box's value was accepted; `pick` is the record its lookup handed back
    // (empty for an empty value or a box without a lookup).
    virtual void boxaccepted(framework::DataBoundControl& box, const platform::Record& pick) = 0;
    virtual void boxchecked(framework::DataBoundControl& box, bool accepted) = 0;
};

} // namespace invoices
