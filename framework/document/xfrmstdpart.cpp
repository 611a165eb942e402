/*
 * Hands a member form's tasks and before-save step to the xfrmsetdataitems it belongs to, looked
 * up again at each call. Under a form set of another class, or none, the plain xfrmstd behaviour
 * applies.
 */
#include "framework/document/xfrmstdpart.h"

#include "framework/document/xfrmsetdataitems.h"

namespace framework {

xfrmstdpart::xfrmstdpart(bool closable, QWidget* parent) : xfrmstd(parent), lclosable(closable) {}

bool xfrmstdpart::exectask(const QString& tcTaskName, const xParameters& taTaskParam)
{
    // Parameters end here: formtask() gets the form and the task name only.
    if (auto* fs = qobject_cast<xfrmsetdataitems*>(formset()))
        return fs->formtask(*this, tcTaskName);
    return xfrmstd::exectask(tcTaskName, taTaskParam);
}

bool xfrmstdpart::beforesave(const QString& tcAlias)
{
    if (auto* fs = qobject_cast<xfrmsetdataitems*>(formset()))
        return fs->formbeforesave(*this, tcAlias);
    return xfrmstd::beforesave(tcAlias);
}

Qt::WindowFlags xfrmstdpart::subwindowflags() const
{
    if (lclosable)
        return xfrmstd::subwindowflags();
    // CustomizeWindowHint drops the default title bar buttons, so the close box stays away unless
    // its hint is listed.
    return Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint;
}

} // namespace framework
