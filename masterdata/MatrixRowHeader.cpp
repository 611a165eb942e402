/*
 * Draws the row names of the tariff grid from a column of its model. Sizing and painting both read
 * the text through rowname, so they agree on what is shown. Nothing is cached here: a changed name
 * appears with the next paint, a changed width with the next size hint.
 */
#include "masterdata/MatrixRowHeader.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionHeader>

namespace masterdata {

MatrixRowHeader::MatrixRowHeader(int nameColumn, QWidget* parent)
    : QHeaderView(Qt::Vertical, parent), column_(nameColumn)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QString MatrixRowHeader::rowname(int row) const
{
    const QAbstractItemModel* m = model();
    // Without a model the name is empty, which lets sizeHint run before one is set.
    return m ? m->index(row, column_).data(Qt::DisplayRole).toString().trimmed() : QString();
}

QSize MatrixRowHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    int widest = 0;
    const QFontMetrics fm(font());
    const int rows = model() ? model()->rowCount() : 0;
    for (int r = 0; r < rows; ++r)
        widest = std::max(widest, fm.horizontalAdvance(rowname(r)));
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    // With a margin of 4, a name 100 wide gives 116, one of 60 gives 76 and is raised to 90, and
    // one of 300 is cut to 220.
    s.setWidth(std::clamp(widest + 4 * margin, MinWidth, MaxWidth));
    return s;
}

void MatrixRowHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    // Names beyond the width limit end in an ellipsis.
    opt.text = fontMetrics().elidedText(rowname(logicalIndex), Qt::ElideRight, rect.width() - 2 * margin);
    if (isEnabled())
        opt.state |= QStyle::State_Enabled;
    // The current row is asked of the parent, so the header must be a direct child of its view;
    // otherwise no row is marked.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(parentWidget());
        view && view->currentIndex().isValid() && view->currentIndex().row() == logicalIndex) {
        opt.state |= QStyle::State_On | QStyle::State_Sunken;
        QFont bold = painter->font();
        bold.setBold(true);
        painter->setFont(bold);
    }
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
}

} // namespace masterdata
