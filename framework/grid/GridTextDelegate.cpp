/*
 * Paints grid cells, with a short path for one-line, left-to-right string cells and the base
 * delegate for the rest. paint picks the path from the model's roles and the option's flags, then
 * works from back to front: background, text, focus frame. The text goes through Line, which
 * serves both to measure and to draw, so text that fits its cell is shaped a single time.
 */
#include "framework/grid/GridTextDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>
#include <optional>

namespace framework {

namespace {

// An empty string passes, so an empty cell also takes the direct path and still gets its
// background and focus frame. One break or separator anywhere fails the text, because Line lays
// out a single line.
bool isPlainLine(const QString& text)
{
    for (QChar ch : text)
        if (ch == u'\n' || ch == u'\r' || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator)
            return false;
    return true;
}

// One unwrapped line of text laid out once; its width decides whether it is elided.
struct Line {
    QTextLayout layout;
    QTextLine line;
    Line(const QString& text, const QFont& font, QPaintDevice* device) : layout(text, font, device)
    {
        QTextOption to;
        to.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(to);
        layout.setCacheEnabled(true); // drawn right after: keep the shaping
        layout.beginLayout();
        // The QTextLine refers into the layout it came from, so both stay in one struct and live
        // equally long. The huge width set below leaves the text uncut, and naturalTextWidth then
        // tells how wide it really is.
        line = layout.createLine();
        if (line.isValid())
            line.setLineWidth(1e6);
        layout.endLayout();
    }
};

} // namespace

GridTextDelegate::GridTextDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void GridTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant display = index.data(Qt::DisplayRole);
    // Values that are not strings, such as numbers and dates, go to the base class, which formats
    // them by locale.
    const bool plain = display.userType() == QMetaType::QString && !index.data(Qt::DecorationRole).isValid() &&
                       !index.data(Qt::CheckStateRole).isValid() && !(option.features & QStyleOptionViewItem::WrapText) &&
                       !(option.state & QStyle::State_Editing) && option.direction == Qt::LeftToRight;
    QString text = plain ? display.toString() : QString();
    if (!plain || !isPlainLine(text)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QRect& cell = option.rect;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    QPalette::ColorGroup cg = (widget ? widget->isEnabled() : bool(option.state & QStyle::State_Enabled))
                                  ? QPalette::Normal
                                  : QPalette::Disabled;
    if (cg == QPalette::Normal && !(option.state & QStyle::State_Active))
        cg = QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;

    // Background: the selection, else the row's own brush.
    if (selected) {
        painter->fillRect(cell, option.palette.brush(cg, QPalette::Highlight));
    } else {
        const QVariant back = index.data(Qt::BackgroundRole);
        if (back.isValid()) {
            const QBrush brush = qvariant_cast<QBrush>(back);
            if (brush.style() != Qt::NoBrush) {
                // The brush origin moves to the cell's corner so that a textured brush starts
                // there, and is put back for whatever the painter draws next.
                const QPointF origin = painter->brushOrigin();
                painter->setBrushOrigin(cell.topLeft());
                painter->fillRect(cell, brush);
                painter->setBrushOrigin(origin);
            }
        }
    }

    // Trailing blanks (fixed-width fields) show nothing and neither widen the text
    // nor decide its elision: they are left out of the shaping.
    qsizetype shown = text.size();
    // "AB   " shrinks from 5 characters to 2. A field of blanks alone ends at 0 and skips the text
    // block, but keeps its focus frame.
    while (shown > 0 && text.at(shown - 1) == u' ')
        --shown;
    text.truncate(shown);
    if (!text.isEmpty()) {
        QFont font = option.font;
        // resolve takes from the option's font whatever the model's font leaves unset, so a role
        // that sets bold alone keeps the view's family and size.
        if (const QVariant f = index.data(Qt::FontRole); f.isValid() && !f.isNull())
            font = qvariant_cast<QFont>(f).resolve(option.font);
        Qt::Alignment align = option.displayAlignment;
        if (const QVariant a = index.data(Qt::TextAlignmentRole); a.isValid())
            align = Qt::Alignment(a.toInt());
        QColor pen;
        const QPalette::ColorGroup tg = (option.state & QStyle::State_Enabled)
                                            ? (option.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive)
                                            : QPalette::Disabled;
        if (selected) {
            pen = option.palette.color(tg, QPalette::HighlightedText);
        } else {
            const QVariant fore = index.data(Qt::ForegroundRole);
            pen = fore.isValid() && fore.canConvert<QBrush>() ? qvariant_cast<QBrush>(fore).color()
                                                              : option.palette.color(tg, QPalette::Text);
        }

        // If the style gives 2, the margin is 3 and a cell 100 pixels wide leaves 94 for the text.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = cell.adjusted(margin, 0, -margin, 0);
        QPaintDevice* device = painter->device();
        // QTextLayout cannot be copied or assigned, so the optional lets emplace put the elided
        // text's layout in place of the first. With 94 pixels of room, text 94 wide is drawn whole
        // and text 95 wide is elided.
        std::optional<Line> one;
        one.emplace(text, font, device);
        if (one->line.isValid() && one->line.naturalTextWidth() > textRect.width())
            one.emplace(QFontMetrics(font, device).elidedText(text, option.textElideMode, textRect.width()), font,
                        device);
        if (one->line.isValid()) {
            // Rounded up, so that a width of 41.2 reserves 42 pixels and right-aligned text does
            // not run past the edge.
            const QSize size(qCeil(one->line.naturalTextWidth()), qCeil(one->line.height()));
            const QRect at = QStyle::alignedRect(option.direction, QStyle::visualAlignment(option.direction, align),
                                                 size, textRect);
            painter->setPen(pen);
            one->line.draw(painter, at.topLeft());
        }
    }

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect o;
        o.QStyleOption::operator=(option);
        o.rect = cell;
        o.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        o.backgroundColor = option.palette.color(cg, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &o, painter, widget);
    }
}

} // namespace framework
