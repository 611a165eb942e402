/*
 * Shows a form either as a subwindow of the MDI area, wrapped in a scrolling frame, or as a plain
 * widget. The first setvisible(true) builds the frame and the subwindow; later calls show, raise
 * and activate the same one. Geometry, title and deletion all go through subwindow(), which finds
 * the wrapper from the parent chain, so no pointer to it is stored. Move events of the subwindow
 * come back through eventFilter, which keeps it clear of the top and left limits from the context.
 */
#include "framework/forms/xfrm.h"

#include "framework/forms/FormFrame.h"
#include "framework/forms/FrameworkContext.h"

#include <QEvent>
#include <algorithm>
#include <optional>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>

namespace framework {

xfrm::xfrm(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("xfrm"));
}

xfrm::~xfrm() = default;

QMdiSubWindow* xfrm::subwindow() const
{
    QWidget* p = parentWidget();
    if (auto* sw = qobject_cast<QMdiSubWindow*>(p))
        return sw;
    // in its frame: form, the frame's viewport, the frame, the subwindow
    auto* frame = p ? qobject_cast<FormFrame*>(p->parentWidget()) : nullptr;
    return frame && frame->form() == this ? qobject_cast<QMdiSubWindow*>(frame->parentWidget()) : nullptr;
}

xfrm* xfrm::formin(const QMdiSubWindow* subwindow)
{
    QWidget* w = subwindow ? subwindow->widget() : nullptr;
    if (auto* frame = qobject_cast<FormFrame*>(w))
        return frame->form();
    return qobject_cast<xfrm*>(w);
}

void xfrm::setvisible(bool visible)
{
    // Runs before the flag changes, so an override still reads the old state from visible().
    if (visible)
        aboutToShow();
    // The flag is set even when there is no window to show, and visible() reports this flag, not
    // the widget's state.
    lvisible_ = visible;
    FrameworkContext& ctx = FrameworkContext::instance();
    QMdiSubWindow* sw = subwindow();
    if (visible) {
        if (!sw && ctx.mdiArea()) {
            // the form's own size (or what its layout asks for), never less than its
            // layout needs, and a position it was given
            QSize wanted = testAttribute(Qt::WA_Resized) || !layout() ? size() : sizeHint();
            if (layout())
                wanted = wanted.expandedTo(minimumSizeHint());
            // The position is read before the frame takes the form in, because from then on pos()
            // is relative to the frame's viewport.
            const std::optional<QPoint> at = testAttribute(Qt::WA_Moved) ? std::optional<QPoint>(pos()) : std::nullopt;
            // a form without a layout scrolls rather than shrinks
            if (!layout())
                setMinimumSize(wanted);
            auto* frame = new FormFrame(this);
            sw = ctx.mdiArea()->addSubWindow(frame, subwindowflags());
            sw->setWindowTitle(windowTitle());
            sw->installEventFilter(this);
            QWidget::show();
            sw->show();
            // The wanted size is the form's, so the subwindow's borders are added. With a
            // subwindow of 408 by 330 around a frame of 400 by 300 the border is 8 by 30, and a
            // wanted 600 by 400 becomes 608 by 430.
            const QSize border = sw->size() - frame->size();
            sw->resize(wanted + border);
            if (at)
                sw->move(*at);
        } else if (sw) {
            QWidget::show();
            sw->show();
        }
        if (sw) {
            keepinsidemdiarea(sw);
            sw->raise();
            if (sw->mdiArea())
                sw->mdiArea()->setActiveSubWindow(sw);
        }
        ctx.noteShown(this);
    } else if (sw) {
        sw->hide();
    } else if (isWindow()) {
        // A form that is a child of some other widget is not hidden here; only its flag changes.
        QWidget::hide();
    }
}

void xfrm::keepinsidemdiarea(QMdiSubWindow* sw)
{
    QMdiArea* area = sw->mdiArea();
    if (!area)
        return;
    const QRect room(QPoint(0, 0), area->viewport()->size());
    if (room.width() < 200 || room.height() < 120)
        return;   // no area laid out yet
    QSize size = sw->size();
    // a side that does not fit is cut to the area; the scroll bar it then needs is
    // room taken from the other side
    const int bar = sw->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sw);
    // In a room of 800 by 600 with a 16 pixel bar, a 900 by 590 subwindow becomes 800 by 606; that
    // height no longer fits, so it is cut to 600 and the width stays limited to 800.
    if (size.width() > room.width()) {
        size.setWidth(room.width());
        size.setHeight(size.height() + bar);
    }
    if (size.height() > room.height()) {
        size.setHeight(room.height());
        size.setWidth(std::min(size.width() + bar, room.width()));
    }
    size = size.boundedTo(room.size());
    // QRect::right() is the last pixel inside, hence the + 1: in a room 800 wide, a 300 wide
    // subwindow may start at 0 to 500. The size was bounded above, so the upper limit cannot fall
    // below the lower one, which std::clamp requires.
    const int x = std::clamp(sw->x(), room.left(), room.right() + 1 - size.width());
    const int y = std::clamp(sw->y(), room.top(), room.bottom() + 1 - size.height());
    sw->setGeometry(QRect(QPoint(x, y), size));
}

int xfrm::top() const
{
    QMdiSubWindow* sw = subwindow();
    return sw ? sw->y() : y();
}

int xfrm::left() const
{
    QMdiSubWindow* sw = subwindow();
    return sw ? sw->x() : x();
}

int xfrm::formwidth() const
{
    return width();
}

int xfrm::formheight() const
{
    return height();
}

void xfrm::settop(int v)
{
    if (QMdiSubWindow* sw = subwindow())
        sw->move(sw->x(), v);
    else
        move(x(), v);
}

void xfrm::setleft(int v)
{
    if (QMdiSubWindow* sw = subwindow())
        sw->move(v, sw->y());
    else
        move(v, y());
}

// The width is the form's, so only the difference is applied to the subwindow: at 408 around a
// form of 400, asking for 500 gives 508.
void xfrm::setformwidth(int v)
{
    // in the MDI area the subwindow is sized: the form fills it
    if (QMdiSubWindow* sw = subwindow())
        sw->resize(sw->width() + v - width(), sw->height());
    else
        resize(v, height());
}

void xfrm::setformheight(int v)
{
    if (QMdiSubWindow* sw = subwindow())
        sw->resize(sw->width(), sw->height() + v - height());
    else
        resize(width(), v);
}

// Deleting the subwindow takes the form inside with it. The deletion waits for the event loop, so
// a handler of the form itself can call this.
void xfrm::destroywindow()
{
    if (QMdiSubWindow* sw = subwindow())
        sw->deleteLater();
    else
        deleteLater();
}

void xfrm::keepinsideuiarea(QWidget* w)
{
    const FrameworkContext& ctx = FrameworkContext::instance();
    const int x = std::max(w->x(), ctx.uiLeft());
    const int y = std::max(w->y(), ctx.uiTop());
    // Moving only when something changes ends the cycle: the move raises a new move event, which
    // then finds the position already right.
    if (x != w->x() || y != w->y())
        w->move(x, y);
}

void xfrm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // the subwindow's title bar shows the form's caption
    if (event->type() == QEvent::WindowTitleChange)
        if (QMdiSubWindow* sw = subwindow())
            sw->setWindowTitle(windowTitle());
}

bool xfrm::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed and still reaches the subwindow.
    if (event->type() == QEvent::Move && watched == subwindow())
        keepinsideuiarea(subwindow());
    return QWidget::eventFilter(watched, event);
}

void xfrm::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (isWindow())
        keepinsideuiarea(this);
}

} // namespace framework
