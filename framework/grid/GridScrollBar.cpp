/*
 * Paints a scroll bar and tracks by itself which part is pressed or under the pointer. The mouse
 * and hover handlers find the part with hitTest() and keep it in pressed_, hover_ and outside_,
 * while QScrollBar still does the scrolling. paintEvent() turns that state into a style option and
 * draws tall vertical areas band by band, others in one go.
 */
#include "framework/grid/GridScrollBar.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionSlider>

namespace framework {

namespace {
// Device rows of a band: below the span count at which the raster engine splits a
// fill across its worker threads.
constexpr int BandRows = 64;
} // namespace

GridScrollBar::GridScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

// Uses the same option that painting starts from, so a hit matches what is drawn.
QStyle::SubControl GridScrollBar::hitTest(const QPoint& pos) const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->hitTestComplexControl(QStyle::CC_ScrollBar, &opt, pos, this);
}

void GridScrollBar::paintEvent(QPaintEvent* event)
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = QStyle::SC_All;
    // The pressed and hovered parts, as QScrollBar shows them.
    if (pressed_ != QStyle::SC_None) {
        opt.activeSubControls = pressed_;
        if (!outside_)
            opt.state |= QStyle::State_Sunken;
    } else {
        opt.activeSubControls = hover_;
    }
    const QRect area = event->rect();
    const qreal dpr = devicePixelRatioF();
    if (orientation() == Qt::Horizontal || area.height() * dpr <= BandRows) {
        QPainter p(this);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &p, this);
        return;
    }
    // Each band is painted whole into an image of its own and copied in.
    const int rows = qMax(1, int(BandRows / dpr));
    // The image is sized in device pixels: at a ratio of 2 a band is 32 rows high and its image
    // 64.
    QImage band(QSize(area.width(), rows) * dpr, QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(dpr);
    QPainter out(this);
    for (int top = area.top(); top <= area.bottom(); top += rows) {
        band.fill(Qt::transparent);
        {
            // This painter must end before the band is copied out, hence the block.
            QPainter p(&band);
            p.translate(-area.left(), -top);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &p, this);
        }
        const int h = qMin(rows, area.bottom() + 1 - top);
        out.drawImage(QRectF(area.left(), top, area.width(), h), band, QRectF(0, 0, band.width(), h * dpr));
    }
}

bool GridScrollBar::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        hover_ = hitTest(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
        hover_ = QStyle::SC_None;
        break;
    default: break;
    }
    return QScrollBar::event(event);
}

void GridScrollBar::mousePressEvent(QMouseEvent* event)
{
    // Taken before the base class acts, which may move the slider under the pointer.
    const QStyle::SubControl hit = hitTest(event->position().toPoint());
    QScrollBar::mousePressEvent(event);
    // A press with another button already down, or on a bar with no range, leaves the pressed part
    // alone.
    if (maximum() == minimum() || (event->buttons() & ~event->button()))
        return;
    if (isSliderDown())
        pressed_ = QStyle::SC_ScrollBarSlider;
    else if (event->button() == Qt::LeftButton)
        pressed_ = hit;
    else
        return;
    outside_ = false;
}

void GridScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    QScrollBar::mouseReleaseEvent(event);
    if (event->buttons() == Qt::NoButton) {
        pressed_ = QStyle::SC_None;
        outside_ = false;
        update();
    }
}

void GridScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    QScrollBar::mouseMoveEvent(event);
    // A dragged slider stays pressed even when the pointer leaves it; the other parts lose the
    // sunken look.
    if (pressed_ != QStyle::SC_None && pressed_ != QStyle::SC_ScrollBarSlider)
        outside_ = hitTest(event->position().toPoint()) != pressed_;
}

} // namespace framework
