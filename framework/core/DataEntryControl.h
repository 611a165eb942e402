#pragma once
// A control that edits data and takes part in the form set's re-validation before
// a save (procdataentry) and in the clearing of the edited state after a save,
// revert or delete. The data-bound text box and check box implement it.

#include "framework/core/LinkedObjectHolder.h"

#include <QColor>

namespace framework {

class DataEntryControl : public LinkedObjectHolder {
public:
    // The value was changed and has not yet passed its check.
    virtual bool lUpdated() const = 0;
    virtual void setlUpdated(bool value) = 0;
    // Checks the value again (lookup, hooks); true when it is accepted.
    virtual bool procdataentry() = 0;
    // Black after a save or revert, blue while edited, red when rejected.
    virtual void setTextColor(const QColor& color) = 0;
    // F5 of the form: opens the control's lookup for a choice; nothing without one.
    virtual void openlookup() {}
};

} // namespace framework
