/*
 * Turns the presence of an active form into a call of synchwithform() or setdisabled().
 */
#include "framework/controls/xtbrstdmanaged.h"

#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrm.h"

namespace framework {

xtbrstdmanaged::xtbrstdmanaged(QWidget* parent) : xtbrstd(parent)
{
    setWindowTitle(QString());
    setFloatable(false);
}

void xtbrstdmanaged::setdatasession()
{
    if (xfrm* f = FrameworkContext::instance().activeForm())
        synchwithform(f);
    else
        setdisabled();
}

void xtbrstdmanaged::setdisabled()
{
    // Direct children are enough, as Qt disables the descendants of a disabled widget too.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->setEnabled(false);
}

} // namespace framework
