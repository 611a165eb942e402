#pragma once
// A toolbar that addresses the active window. It holds the operations that would
// bind it to that window's data session; the navigation toolbar never calls them.

#include "framework/controls/xtbrstd.h"

namespace framework {

class xtbrstdmanaged : public xtbrstd {
    Q_OBJECT
public:
    explicit xtbrstdmanaged(QWidget* parent = nullptr);

    // With an active window: synchwithform with it; without one: setdisabled.
    void setdatasession();
    // Where a subclass adapts its buttons to the window; does nothing.
    virtual void synchwithform(QWidget* form) { (void)form; }
    // Disables every control of the toolbar.
    void setdisabled();
};

} // namespace framework
