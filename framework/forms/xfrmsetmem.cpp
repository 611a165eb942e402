/*
 * Creates the member form together with the form set and ends it with it, through its subwindow
 * when it has one.
 */
#include "framework/forms/xfrmsetmem.h"

#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstm.h"

#include <QMdiSubWindow>

namespace framework {

xfrmsetmem::xfrmsetmem(QObject* parent) : QObject(parent), form1_(new xfrmstm)
{
    form1_->setObjectName(QStringLiteral("Form1"));
    form1_->setcaption(QStringLiteral("Form1"));
}

xfrmsetmem::~xfrmsetmem()
{
    // The pointer is null once the form has been deleted elsewhere, so nothing is deleted twice.
    if (!form1_)
        return;
    if (QMdiSubWindow* sw = form1_->subwindow())
        delete sw;
    else
        delete form1_.data();
}

platform::DataSession* xfrmsetmem::datasession() const
{
    return FrameworkContext::instance().defaultSession();
}

void xfrmsetmem::destroyform()
{
    if (form1_)
        form1_->destroywindow();
}

} // namespace framework
