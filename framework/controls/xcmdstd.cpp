/*
 * Routes a click to the action given from outside or, without one, to onclick, and on release
 * stores the geometry and closes the linked object.
 */
#include "framework/controls/xcmdstd.h"

#include "framework/session/ControlProfile.h"
#include "framework/core/Releasable.h"

namespace framework {

xcmdstd::xcmdstd(QWidget* parent) : xcmd(parent)
{
    setText(QStringLiteral("xcmdstd"));
    setresizedefaults(QStringLiteral("S"), QStringLiteral("RBHW"));
    connect(this, &QPushButton::clicked, this, &xcmdstd::clicked_);
}

void xcmdstd::Init()
{
    if (!lprofile)
        return;
    initialtop = y();
    initialleft = x();
    initialwidth = width();
    initialheight = height();
}

void xcmdstd::release()
{
    if (released_)
        return;
    // Set before the work, so a release that comes back here through the linked object ends at
    // once.
    released_ = true;
    if (lprofile)
        ControlProfile::write(this, ControlProfile::geometry(this));
    releaselinkedobject();
}

void xcmdstd::clicked_()
{
    // Exceptions stop here, since Qt does not support throwing out of a slot.
    try {
        if (action_)
            action_();
        else
            onclick();
    } catch (...) {
    }
}

QPointer<QObject>* xcmdstd::linkslot(const QString& mode)
{
    return mode == u"LINKED" ? &oLinkedObject : nullptr;
}

void xcmdstd::releaselinkedobject()
{
    if (QObject* o = oLinkedObject.data())
        Releasable::releaseobject(o);
}

} // namespace framework
