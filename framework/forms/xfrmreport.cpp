/*
 * Gives the form a private session at construction and resets the edited flag before the base
 * class decides about closing.
 */
#include "framework/forms/xfrmreport.h"

namespace framework {

xfrmreport::xfrmreport(QWidget* parent) : xfrmstd(parent)
{
    useprivatesession();
}

bool xfrmreport::queryunload(bool fromUser)
{
    setlupdated(false);
    return xfrmstd::queryunload(fromUser);
}

} // namespace framework
