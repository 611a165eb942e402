/*
 * Before the cell box takes the focus it copies the record number of the grid's cursor into
 * nRecNo, with 0 at end of file; the grid is found by climbing the parent widgets.
 */
#include "framework/grid/xtxtgrid.h"

#include "framework/grid/xgrdstd.h"
#include "platform/db/Cursor.h"

#include <QFocusEvent>

namespace framework {

xgrdstd* xtxtgrid::grid() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* g = qobject_cast<xgrdstd*>(w))
            return g;
    return nullptr;
}

void xtxtgrid::notecurrentrow()
{
    if (xgrdstd* g = grid())
        if (platform::Cursor* c = g->gridmodel()->cursor())
            g->nRecNo = c->eof() ? 0 : c->recno();
}

void xtxtgrid::focusInEvent(QFocusEvent* event)
{
    notecurrentrow();
    xtxt::focusInEvent(event);
    selectAll();
}

} // namespace framework
