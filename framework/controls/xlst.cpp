/*
 * Answers tool tip events for the list: the item under the mouse shows its text only when that is
 * wider than the viewport.
 */
#include "framework/controls/xlst.h"

#include <QHelpEvent>
#include <QToolTip>

namespace framework {

bool xlst::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(event);
        QListWidgetItem* item = itemAt(he->pos());
        if (item && fontMetrics().horizontalAdvance(item->text()) > viewport()->width())
            QToolTip::showText(he->globalPos(), item->text(), this);
        else
            QToolTip::hideText();
        // Consumed either way, so the base never handles tool tips.
        return true;
    }
    return QListWidget::viewportEvent(event);
}

} // namespace framework
