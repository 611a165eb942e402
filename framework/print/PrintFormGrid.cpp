/*
 * Shows a cursor in a few fixed columns and edits one cell at a time in a bound box. The view asks
 * the delegate for an editor, and the delegate calls createcell, which moves the cursor to the row
 * and remembers box and row. Closing runs from closecell through the delegate's finish to
 * cellclosed, which forgets both and reloads the row.
 */
#include "framework/print/PrintFormGrid.h"

#include "framework/binding/DataBoundControl.h"
#include "framework/print/PrintFormCellDelegate.h"
#include "framework/binding/xchkstd.h"
#include "framework/grid/xclmnstd.h"
#include "framework/grid/xhdrstd.h"
#include "framework/binding/xtxtbase.h"
#include "platform/db/DataSession.h"

#include <QHeaderView>
#include <QStyle>

namespace framework {

namespace {

struct Fixed {
    const char* field;
    const char* caption;
    int width;
    bool readonly;
};

const Fixed Columns[] = {
    {"recsel", " ", 24, false},
    {"naziv", "Naziv", 280, true},
    {"br_prim", "Br. prim.", 64, false},
};

} // namespace

PrintFormGrid::PrintFormGrid(QWidget* parent) : xgrdstd(parent), delegate_(new PrintFormCellDelegate(this))
{
    setItemDelegate(delegate_);
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    verticalHeader()->hide();
}

void PrintFormGrid::setgrid()
{
    removecolumns();
    platform::DataSession* s = datasession();
    platform::Cursor* cur = s ? s->cursor(recordsource) : nullptr;
    if (!cur)
        return;
    int n = 0;
    for (const Fixed& f : Columns) {
        const int field = cur->def().fieldIndex(QString::fromLatin1(f.field));
        // A field the cursor lacks uses up no number, so the columns stay without gaps. The Column
        // values fit only while the fields before them exist.
        if (field < 0)
            continue;
        xclmnstd* c = addcolumn(field, ++n);
        c->hdr()->caption = QString::fromUtf8(f.caption);
        // A width the column already has is kept. With a 13 pixel indicator the tick column grows
        // from 24 to 29.
        if (c->width <= 0)
            c->width = f.width;
        // the tick's box whole in its column
        if (n == 1)
            c->width = std::max(c->width, style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 16);
        c->readonly = f.readonly;
        c->cellclass = f.readonly ? QString() : (n == 1 ? QStringLiteral("xchkstd") : QStringLiteral("xtxtbase"));
    }
    bindcolumns();
    if (columns().size() > ColNaziv)
        horizontalHeader()->setSectionResizeMode(ColNaziv, QHeaderView::Stretch);
}

bool PrintFormGrid::ticked(int row) const
{
    // Compares the text the model gives for a logical value; anything else, an invalid index
    // included, counts as unticked.
    return indexof(row, ColTick).data().toString() == u".T.";
}

QWidget* PrintFormGrid::createcell(int column, QWidget* parent)
{
    xclmnstd* col = xgrdstd::column(column);
    platform::Cursor* c = gridmodel()->cursor();
    if (!col || col->readonly || !c || col->field < 0 || col->field >= c->def().fields.size())
        return nullptr;
    const int row = currentrow();
    // The box is bound to a field, not to a row, so the cursor must stand on the edited row before
    // the box is initialised.
    if (row >= 0 && c->recno() != gridmodel()->recnoAt(row))
        c->goRecord(gridmodel()->recnoAt(row));
    const QString source = recordsource + u'.' + c->def().fields[col->field].name;
    QWidget* w = nullptr;
    if (col->cellclass == u"xchkstd") {
        auto* box = new xchkstd(parent);
        box->setText(QString());
        box->setAutoFillBackground(true);   // the tick painted under it does not show through
        box->controlsource = source;
        box->Init(QString());
        w = box;
    } else {
        auto* box = new xtxtbase(parent);
        box->controlsource = source;
        box->Init(QString());
        w = box;
    }
    w->setObjectName(QStringLiteral("cell"));
    col->currentcontrol = QStringLiteral("cell");
    cell_ = w;
    cellRow_ = row;
    return w;
}

QWidget* PrintFormGrid::opencell(int row, int column)
{
    closecell();
    if (!setcurrentrow(row, column))
        return nullptr;
    // Changing the current cell is itself an edit trigger, so setcurrentrow may already have
    // opened the box; a second one is not asked for.
    if (!cell_)
        edit(indexof(row, column));
    return cell_.data();
}

void PrintFormGrid::closecell()
{
    QWidget* cell = cell_.data();
    if (!cell)
        return;
    if (auto* bound = dynamic_cast<DataBoundControl*>(cell))
        bound->valid();
    // The check may have removed the box, hence the second look at cell_. Its result is not used,
    // so it cannot keep the cell open.
    if (cell_)
        delegate_->finish(cell);
}

void PrintFormGrid::cellclosed(QWidget* cell)
{
    // A box other than the remembered one may be destroyed late; ignoring it leaves the cell now
    // open untouched.
    if (!cell || cell != cell_.data())
        return;
    cell_.clear();
    if (cellRow_ >= 0 && cellRow_ < gridmodel()->total())
        gridmodel()->reloadRow(cellRow_);
    cellRow_ = -1;
}

} // namespace framework
