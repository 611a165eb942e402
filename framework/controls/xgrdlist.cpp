/*
 * Lays out a one-column list and overlays a single read-only line edit on the clicked cell so that
 * its text can be copied. Init() needs the model set first; after that clicked_() places and fills
 * the box, and scrolling hides it until the next click.
 */
#include "framework/controls/xgrdlist.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>

namespace framework {

xgrdlist::xgrdlist(QWidget* parent) : xgrd(parent), cell_(new QLineEdit(viewport()))
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalHeader()->hide();
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    cell_->setReadOnly(true);
    cell_->setFrame(false);
    cell_->hide();
    connect(this, &QAbstractItemView::clicked, this, &xgrdlist::clicked_);
}

void xgrdlist::Init()
{
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (model())
        for (int i = 0; i < model()->columnCount(); ++i)
            setColumnHidden(i, i > 0);
    // Columns after the first are hidden, so the first takes the full width less the scroll bar:
    // 200 wide with a bar of 16 gives 184.
    setColumnWidth(0, width() - bar);
    resize(width(), verticalHeader()->defaultSectionSize() * nRows);
}

void xgrdlist::clicked_(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // visualRect() answers in viewport coordinates, and the box is a child of the viewport, so no
    // mapping is needed.
    cell_->setGeometry(visualRect(index));
    cell_->setText(index.data().toString());
    cell_->show();
    cell_->setFocus(Qt::MouseFocusReason);
    cell_->selectAll();
}

void xgrdlist::scrollContentsBy(int dx, int dy)
{
    cell_->hide();
    xgrd::scrollContentsBy(dx, dy);
}

} // namespace framework
