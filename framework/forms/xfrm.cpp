#include "framework/forms/xfrm.h"

#include "framework/forms/FrameworkContext.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace framework {

xfrm::xfrm(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("xfrm"));
}

xfrm::~xfrm() = default;

QMdiSubWindow* xfrm::subwindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void xfrm::setvisible(bool visible)
{
    lvisible_ = visible;
    FrameworkContext& ctx = FrameworkContext::instance();
    QMdiSubWindow* sw = subwindow();
    if (visible) {
        QSize wanted;
        if (!sw && ctx.mdiArea()) {
            if (testAttribute(Qt::WA_Resized))
                wanted = size();
            sw = ctx.mdiArea()->addSubWindow(this, subwindowflags());
            sw->installEventFilter(this);
        }
        if (sw) {
            QWidget::show();
            sw->show();
            // the subwindow takes the form's own size, its frame around it
            if (wanted.isValid()) {
                const QSize frame = sw->size() - size();
                QSize room = sw->mdiArea() ? sw->mdiArea()->viewport()->size() - frame : wanted;
                sw->resize(wanted.boundedTo(room.expandedTo(QSize(200, 120))) + frame);
            }
            sw->raise();
            if (sw->mdiArea())
                sw->mdiArea()->setActiveSubWindow(sw);
        }
        ctx.noteShown(this);
    } else if (sw) {
        sw->hide();
    } else if (isWindow()) {
        QWidget::hide();
    }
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

void xfrm::setformwidth(int v)
{
    resize(v, height());
}

void xfrm::setformheight(int v)
{
    resize(width(), v);
}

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
    if (x != w->x() || y != w->y())
        w->move(x, y);
}

bool xfrm::eventFilter(QObject* watched, QEvent* event)
{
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
