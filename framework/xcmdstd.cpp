/*
 * A push button that runs its stored action on a click, or onclick when it has none, and can
 * release one linked object.
 */
#include "framework/xcmdstd.h"

#include "framework/Releasable.h"

namespace framework {

xcmdstd::xcmdstd(QWidget* parent) : xcmd(parent)
{
    setText(QStringLiteral("xcmdstd"));
    connect(this, &QPushButton::clicked, this, &xcmdstd::clicked_);
}

void xcmdstd::clicked_()
{
    // Nothing thrown may leave this slot, since Qt does not support exceptions passing through
    // signal delivery.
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
