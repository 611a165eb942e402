/*
 * Builds a memo grid from the column table that a derived class supplies. The constructor names
 * the cursor, the memo and the memo's format, and setgrid later makes the columns for the fields
 * the cursor has. When a cell widget is needed, the factory set in the constructor finds the
 * column's table row again by its field name and makes a check box or a text box from it. The
 * table is thus read at each step and must give the same columns every time.
 */
#include "shipments/ShipmentMemoGrid.h"

#include "framework/binding/xchkstd.h"
#include "framework/binding/xtxtbase.h"
#include "framework/grid/xclmnstd.h"
#include "framework/grid/xhdrstd.h"
#include "platform/db/DataSession.h"

#include <QHeaderView>

#include <algorithm>

namespace shipments {

// The column table is pure virtual and cannot be asked for here, so the columns wait for setgrid.
ShipmentMemoGrid::ShipmentMemoGrid(QWidget* parent, const QString& cursor, const QString& memo)
    : xgrdstdmemo(parent)
{
    recordsource = cursor;
    cdatasource = memo;
    cflddelimiter = QStringLiteral("/");
    cdataformat = QStringLiteral("DEL:");
    allowaddnew = true;
    setcellfactory([this](framework::xclmnstd* c, QWidget* p) { return makecell(c, p); });
}

const ShipmentMemoGrid::Column* ShipmentMemoGrid::columnof(QStringView field) const
{
    for (const Column& c : columntable())
        if (field.compare(QLatin1StringView(c.field), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

int ShipmentMemoGrid::gridwidth() const
{
    int w = 14;
    for (const Column& c : columntable())
        w += columnwidth(c);
    return w;
}

// A table width of 50 under a header that needs 62 gives 62. Both setgrid and gridwidth take the
// width from here, so the grid and its columns agree.
int ShipmentMemoGrid::columnwidth(const Column& column) const
{
    return std::max(column.width, captionwidth(QString::fromUtf8(column.header)));
}

// Old columns go first, so a repeated call does not double them. Without a session or cursor the
// grid is left with no columns.
void ShipmentMemoGrid::setgrid()
{
    removecolumns();
    platform::DataSession* s = datasession();
    platform::Cursor* cur = s ? s->cursor(recordsource) : nullptr;
    if (!cur)
        return;
    int n = 0;
    for (const Column& col : columntable()) {
        const int field = cur->def().fieldIndex(QString::fromLatin1(col.field));
        if (field < 0)
            continue;
        // The order number grows only for a column really added: if the second of three fields is
        // not in the cursor, the other two get 1 and 2.
        framework::xclmnstd* c = addcolumn(field, ++n);
        c->hdr()->caption = QString::fromUtf8(col.header);
        c->width = columnwidth(col);
        c->readonly = false;
        c->cellclass = col.check ? QStringLiteral("xchkstd") : QStringLiteral("xtxtbase");
        c->cellini = QString::fromUtf8(col.settings);
    }
    // Called once after the loop, when each column has its header, width, cell class and settings.
    bindcolumns();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setFixedWidth(gridwidth());
}

// Makes no widget when the cursor is gone, the column's field index is out of range or the field
// is not in the table.
QWidget* ShipmentMemoGrid::makecell(framework::xclmnstd* column, QWidget* parent) const
{
    platform::DataSession* s = datasession();
    platform::Cursor* cur = s ? s->cursor(recordsource) : nullptr;
    if (!cur || column->field < 0 || column->field >= cur->def().fields.size())
        return nullptr;
    const QString field = cur->def().fields[column->field].name;
    const Column* given = columnof(field);
    if (!given)
        return nullptr;
    // The box is bound by a name of the form cursor.field, set before Init as for the text box
    // below.
    const QString source = recordsource + u'.' + field;
    const QString ini = QString::fromUtf8(given->settings);
    if (given->check) {
        auto* box = new framework::xchkstd(parent);
        box->controlsource = source;
        box->Init(ini);
        return box;
    }
    auto* box = new framework::xtxtbase(parent);
    box->controlsource = source;
    box->selectonentry = true;
    box->Init(ini);
    return box;
}

} // namespace shipments
