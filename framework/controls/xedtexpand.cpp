/*
 * Lets an edit box grow over its whole container, or over the visible area of the grid it edits,
 * and return to its place. The menu leads to enlarge and shrink, and each splits into a grid path,
 * which changes column widths and row height, and a path for a box standing elsewhere, which
 * changes its geometry and may take it out of its layout. lMaximized records the state for the
 * menu, the event filter and the loss of focus. A box outside both grid and layout returns to the
 * values of saveoriginaldimensions, which must therefore be called before it is enlarged.
 */
#include "framework/controls/xedtexpand.h"

#include "framework/procs/ObjFunc.h"
#include "framework/procs/TextUtil.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

namespace framework {

namespace {

// Opening a menu or switching windows does not count as leaving the box; without this, its own
// menu would shrink it and clean up its text.
bool staysin(const QFocusEvent* event)
{
    return event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
}

} // namespace

xedtexpand::xedtexpand(QWidget* parent) : xedt(parent) {}

QString xedtexpand::cleanup(const QString& text)
{
    const QString t = TextUtil::trimBlanks(text);
    // Cuts line breaks, tabs and other control characters from the end as well: "ab", a line break
    // and a tab leave "ab". Text with nothing above code 32 becomes empty.
    for (qsizetype i = t.size() - 1; i >= 0; --i)
        if (t[i].unicode() > 32)
            return t.left(i + 1);
    return QString();
}

void xedtexpand::cleanup()
{
    const QString cleaned = cleanup(toPlainText());
    // setPlainText clears the undo history and moves the cursor, so it is called only when the
    // text really changes.
    if (cleaned != toPlainText())
        setPlainText(cleaned);
}

// --- where the box is ---------------------------------------------------------------------

QTableView* xedtexpand::grid() const
{
    // A cell editor is a child of the table's viewport, not of the table, so the table is two
    // levels up. The comparison rules out boxes in other children of a table.
    QWidget* viewport = parentWidget();
    auto* view = viewport ? qobject_cast<QTableView*>(viewport->parentWidget()) : nullptr;
    return view && view->viewport() == viewport ? view : nullptr;
}

int xedtexpand::gridcolumn() const
{
    QTableView* g = grid();
    if (!g)
        return -1;
    // The box's centre, in viewport coordinates, tells its cell; where no cell lies there, the
    // current one decides.
    const QModelIndex at = g->indexAt(geometry().center());
    return at.isValid() ? at.column() : g->currentIndex().column();
}

void xedtexpand::saveoriginaldimensions()
{
    nOrigTop = y();
    nOrigLeft = x();
    nOrigHeight = height();
    nOrigWidth = width();
    // Stays empty outside a grid, and expandgridcell takes an empty list to mean that nothing is
    // saved yet.
    nOrigColWidths.clear();
    if (QTableView* g = grid()) {
        nOrigRowHeight = g->verticalHeader()->defaultSectionSize();
        for (int i = 0; i < g->horizontalHeader()->count(); ++i)
            nOrigColWidths << g->columnWidth(i);
    }
}

// --- the menu -------------------------------------------------------------------------------

void xedtexpand::contextMenuEvent(QContextMenuEvent* event)
{
    if (!lResize) {
        xedt::contextMenuEvent(event);
        return;
    }
    event->accept();
    showmenu();
}

void xedtexpand::showmenu(std::optional<int> choice)
{
    int pnMenuChoice = 0;
    if (choice) {
        pnMenuChoice = *choice;
    } else {
        QMenu mnueditbox(this);
        QAction* expand = mnueditbox.addAction(QStringLiteral("&Expand"));
        QAction* shrinkAction = mnueditbox.addAction(QStringLiteral("&Shrink"));
        QAction* font = mnueditbox.addAction(QStringLiteral("Change &Font"));
        const QAction* picked = mnueditbox.exec(QCursor::pos());
        // A menu closed without a choice returns null, which matches no entry and gives 0.
        pnMenuChoice = picked == expand ? 1 : picked == shrinkAction ? 2 : picked == font ? 3 : 0;
    }
    switch (pnMenuChoice) {
    case 1:
        if (!lMaximized)
            enlarge();
        break;
    case 2:
        if (lMaximized)
            shrink();
        break;
    case 3: changefont(); break;
    default: break;
    }
}

void xedtexpand::changefont()
{
    std::optional<QFont> chosen;
    if (fontdialog) {
        chosen = fontdialog(font(), this);
    } else {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, font(), this);
        if (ok)
            chosen = f;
    }
    if (!chosen)
        return;
    // Starts from the present font so that attributes not copied here, such as underlining,
    // survive. A chosen font without a point size keeps the present one.
    QFont f = font();
    f.setFamily(chosen->family());
    if (chosen->pointSize() > 0)
        f.setPointSize(chosen->pointSize());
    f.setBold(chosen->bold());
    f.setItalic(chosen->italic());
    setFont(f);
}

// --- expand and shrink ------------------------------------------------------------------------

void xedtexpand::expandgridcell()
{
    QTableView* g = grid();
    const int column = gridcolumn();
    if (!g || column < 0)
        return;
    // Saved only once: on a repeated call the columns may already be at 0, and those widths must
    // not replace the real ones.
    if (nOrigColWidths.isEmpty())
        saveoriginaldimensions();
    QHeaderView* h = g->horizontalHeader();
    h->setMinimumSectionSize(0);
    for (int i = 0; i < h->count(); ++i)
        g->setColumnWidth(i, 0);
    g->setColumnWidth(column, g->viewport()->width());
    g->verticalHeader()->setDefaultSectionSize(g->viewport()->height());
    // the scroll range follows the new sizes before the view scrolls
    QMetaObject::invokeMethod(g, "updateGeometries");
    // The row comes from the current cell but the column from the box, as the two columns may
    // differ.
    const QModelIndex current = g->currentIndex().isValid() ? g->model()->index(g->currentIndex().row(), column)
                                                            : g->indexAt(geometry().center());
    // Scrolling comes first, because visualRect depends on the scroll position.
    g->scrollTo(current, QAbstractItemView::PositionAtTop);
    setGeometry(g->visualRect(current));
}

void xedtexpand::shrinkgridcell()
{
    QTableView* g = grid();
    if (!g)
        return;
    // Found before the widths are restored, since the lookup goes by where the box lies among the
    // present columns.
    const int column = gridcolumn();
    for (int i = 0; i < nOrigColWidths.size() && i < g->horizontalHeader()->count(); ++i)
        g->setColumnWidth(i, nOrigColWidths[i]);
    if (nOrigRowHeight > 0)
        g->verticalHeader()->setDefaultSectionSize(nOrigRowHeight);
    QMetaObject::invokeMethod(g, "updateGeometries");
    const QModelIndex current = g->currentIndex();
    if (current.isValid() && column >= 0) {
        const QModelIndex cell = g->model()->index(current.row(), column);
        g->scrollTo(cell);
        setGeometry(g->visualRect(cell));
    }
}

void xedtexpand::enlarge()
{
    if (grid()) {
        expandgridcell();
        lMaximized = true;
        return;
    }
    QWidget* container = parentWidget();
    if (!container)
        return;
    // A layout would set its own geometry again at its next pass and undo the enlargement.
    if (ObjFunc::inlayout(this))
        takeoutoflayout();
    setGeometry(0, 0, container->width(), container->height());
    raise();
    // The filter keeps the box as large as the container while it is enlarged; shrink removes it.
    container->installEventFilter(this);
    lMaximized = true;
}

void xedtexpand::shrink()
{
    if (grid()) {
        shrinkgridcell();
        lMaximized = false;
        return;
    }
    if (QWidget* container = parentWidget())
        container->removeEventFilter(this);
    // A remembered place means the box came out of a layout, which then sets the geometry itself.
    if (place_)
        putbackinlayout();
    else
        setGeometry(nOrigLeft, nOrigTop, nOrigWidth, nOrigHeight);
    lMaximized = false;
}

bool xedtexpand::eventFilter(QObject* watched, QEvent* event)
{
    // Only the box is resized here, not the container, so this raises no further resize of the
    // watched widget.
    if (lMaximized && watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
    return xedt::eventFilter(watched, event);
}

void xedtexpand::takeoutoflayout()
{
    QWidget* container = parentWidget();
    QLayout* layout = container ? ObjFunc::layoutof(container->layout(), this) : nullptr;
    if (!layout)
        return;
    LayoutPlace p;
    p.layout = layout;
    // Index, alignment, stretch and cell are read before removeWidget, which discards the layout
    // item that holds them.
    p.index = layout->indexOf(this);
    if (QLayoutItem* item = layout->itemAt(p.index))
        p.alignment = item->alignment();
    if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        p.stretch = box->stretch(p.index);
    } else if (auto* g = qobject_cast<QGridLayout*>(layout)) {
        g->getItemPosition(p.index, &p.row, &p.column, &p.rowSpan, &p.columnSpan);
    } else if (auto* f = qobject_cast<QFormLayout*>(layout)) {
        QFormLayout::ItemRole role;
        f->getWidgetPosition(this, &p.row, &role);
        // A form layout has no column number, so the field carries the label or field role, and
        // putbackinlayout turns it back.
        p.column = int(role);
    }
    layout->removeWidget(this);
    place_ = p;
}

void xedtexpand::putbackinlayout()
{
    const LayoutPlace p = *place_;
    // Cleared even when the layout is gone, so a later shrink does not use an outdated place.
    place_.reset();
    QLayout* layout = p.layout.data();
    if (!layout)
        return;
    if (auto* box = qobject_cast<QBoxLayout*>(layout))
        box->insertWidget(p.index, this, p.stretch, p.alignment);
    else if (auto* g = qobject_cast<QGridLayout*>(layout))
        g->addWidget(this, p.row, p.column, p.rowSpan, p.columnSpan, p.alignment);
    else if (auto* f = qobject_cast<QFormLayout*>(layout))
        f->setWidget(p.row, QFormLayout::ItemRole(p.column), this);
    else
        layout->addWidget(this);
}

// --- focus -------------------------------------------------------------------------------------

void xedtexpand::focusInEvent(QFocusEvent* event)
{
    // The base class goes first, so that its own focus handling cannot disturb the selection or
    // cursor set here. Selecting everything takes precedence over going to the end.
    xedt::focusInEvent(event);
    if (selectonentry)
        selectAll();
    else if (lPositionAtEnd)
        moveCursor(QTextCursor::End);
}

void xedtexpand::focusOutEvent(QFocusEvent* event)
{
    if (!staysin(event)) {
        if (lCleanUpOnExit)
            cleanup();
        if (lMaximized)
            shrink();
    }
    xedt::focusOutEvent(event);
}

} // namespace framework
