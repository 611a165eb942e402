#pragma once
// The boxes and memo grids of a shipment form found by their names, as the box
// rules set one box from another, and the comparison by which a rule sets a box
// only when its value differs: boxes of one width compare their values exactly
// (texts without the blanks that pad them).

#include "platform/value/Value.h"

#include <QStringView>

class QWidget;

namespace framework {
class DataBoundControl;
class xgrdstdmemo;
}

namespace shipments {

class FormBoxes {
public:
    // The data-bound box of that name (letter case ignored) on the form that holds
    // `from`; nullptr when the form has none.
    static framework::DataBoundControl* box(const QWidget* from, QStringView name);
    // The memo grid of that name, else the one over the cursor of that alias.
    static framework::xgrdstdmemo* grid(const QWidget* from, QStringView nameOrAlias);
    // The form (or, outside a form, the window) whose boxes these are.
    static QWidget* formof(const QWidget* from);

    static bool same(const platform::Value& a, const platform::Value& b);
    // Sets the box's value as entered there (checked, its own rule run) when it
    // differs from the value; true when it was set.
    static bool put(framework::DataBoundControl* box, const platform::Value& value);
};

} // namespace shipments
