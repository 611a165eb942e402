/*
 * Wraps the action of a click between disabling and enabling the button, and finds the form that
 * tasks go to. An action given with setonclick takes the place of onclick and so skips this
 * wrapping.
 */
#include "framework/controls/xcmdstddisable.h"

#include "framework/core/HookCall.h"
#include "framework/forms/xfrmstd.h"

#include <QPointer>

namespace framework {

xcmdstddisable::xcmdstddisable(QWidget* parent) : xcmdstd(parent) {}

bool xcmdstddisable::onclick()
{
    // The action may destroy the button, for example by closing its form.
    QPointer<xcmdstddisable> self(this);
    setEnabled(false);
    const bool ok = HookCall::ask([this] { return doaction(); }, false);
    if (self)
        setEnabled(true);
    return ok;
}

xfrmstd* xcmdstddisable::thisform() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* f = qobject_cast<xfrmstd*>(w))
            return f;
    return nullptr;
}

bool xcmdstddisable::sendtask(const QString& task)
{
    xfrmstd* f = thisform();
    return f ? f->exectask(task) : false;
}

} // namespace framework
