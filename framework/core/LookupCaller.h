#pragma once
// A control that takes results from a lookup picker (the picker's returnresult).

#include "framework/core/ValueArray.h"

namespace framework {

class LookupCaller {
public:
    virtual ~LookupCaller() = default;
    // Whether the control accepts a result now.
    virtual bool lCanProcLookUp() const = 0;
    // 1 for a whole record, 0 for one field; set before the result is handed over.
    virtual void setnLookUpRetCnt(int count) = 0;
    // Takes the lookup result set: field names in row 0, values in row 1.
    virtual void proclookup(ValueArray& result) = 0;
};

} // namespace framework
