/*
 * Asks for a private session when built, and calls setlupdated(false) before the base class
 * handles a close.
 */
#include "framework/xfrmreport.h"

#include <QCloseEvent>

namespace framework {

xfrmreport::xfrmreport(QWidget* parent) : xfrmstd(parent)
{
    useprivatesession();
}

void xfrmreport::closeEvent(QCloseEvent* event)
{
    setlupdated(false);
    xfrmstd::closeEvent(event);
}

} // namespace framework
