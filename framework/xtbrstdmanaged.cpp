/*
 * A toolbar without a title that cannot float; it follows the active form, or is disabled when
 * there is none.
 */
#include "framework/xtbrstdmanaged.h"

#include "framework/FrameworkContext.h"
#include "framework/xfrm.h"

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
    // Direct children are enough, because Qt disables their descendants along with them.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->setEnabled(false);
}

} // namespace framework
