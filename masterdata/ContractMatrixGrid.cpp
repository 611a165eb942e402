/*
 * Shows the tariff rows of a contract item as a matrix, one column for each zone, and keeps the
 * rule and zone cursors on the cell the user stands on. A column's zone is read from the last two
 * digits of its field name, and this ties grid sections to zone rows throughout. A refresh first
 * settles the current cell and then runs afterrowcolchange, which places the cursors, updates the
 * heading and finally emits cellmoved. While the refresh moves the cell itself, settling_ keeps
 * the selection handler from running that step a second time.
 */
#include "masterdata/ContractMatrixGrid.h"

#include "framework/core/HookCall.h"
#include "framework/grid/xclmnstd.h"
#include "framework/grid/xhdrstd.h"
#include "framework/grid/xtxtgrid.h"
#include "masterdata/MatrixRowHeader.h"
#include "masterdata/NonVisualReader.h"
#include "masterdata/TariffMatrixBuilder.h"
#include "platform/db/DataSession.h"

#include <QHeaderView>
#include <QScrollBar>

using framework::HookCall;
using framework::xclmnstd;
using platform::Cursor;

namespace masterdata {

namespace {

// Compared with field names in lower case; Amount is a prefix, completed by the two digits of the
// zone.
const QString RowName = QStringLiteral("row_name");
const QString Amount = QStringLiteral("iznos");

} // namespace

ContractMatrixGrid::ContractMatrixGrid(Aliases aliases, QWidget* parent)
    : xgrdstdmemo(parent), aliases_(std::move(aliases)), header_(new MatrixRowHeader(0, this))
{
    recordsource = aliases_.rows;
    setVerticalHeader(header_);
    header_->setDefaultSectionSize(19);
    horizontalHeader()->setSectionsMovable(false);
    // the amounts are edited with their field's own settings; what is typed into a
    // cell replaces its amount
    setcellfactory([](xclmnstd* column, QWidget* parent) -> QWidget* {
        // The row name column is read-only and gets no box; setgrid sets the flag from the field
        // name.
        if (column->readonly)
            return nullptr;
        auto* box = new framework::xtxtgrid(parent);
        box->controlsource = column->controlsource;
        box->Init();
        return box;
    });
    // a move along the row changes the zone only
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // The first cell to become current has no valid previous one and is skipped, as
                // are moves that refreshme makes, since it calls afterrowcolchange itself.
                if (!settling_ && current.isValid() && previous.isValid() && current.row() == previous.row() &&
                    current.column() != previous.column())
                    HookCall::run([&] { afterrowcolchange(current.column()); });
                header_->viewport()->update();
            });
    // The table view gives the row header its width in updateGeometries, so a change of rows or
    // names needs a new layout and not just a repaint.
    connect(gridmodel(), &QAbstractItemModel::modelReset, this, [this] { updateGeometries(); });
    connect(gridmodel(), &QAbstractItemModel::rowsInserted, this, [this] { updateGeometries(); });
    connect(gridmodel(), &QAbstractItemModel::dataChanged, this, [this] {
        header_->viewport()->update();
        updateGeometries();
    });
}

Cursor* ContractMatrixGrid::cursorof(const QString& alias) const
{
    platform::DataSession* s = datasession();
    return s ? s->cursor(alias) : nullptr;
}

// Empty when there is no cursor or it stands past the last item; refreshme compares this text to
// notice a change of item.
QString ContractMatrixGrid::currentitem() const
{
    Cursor* c = cursorof(aliases_.items);
    return c && !c->eof() ? c->value(u"uq_id").text() : QString();
}

// --- columns ------------------------------------------------------------------------------

void ContractMatrixGrid::setgrid()
{
    // Built anew on each call. Without a cursor the grid is left with no columns.
    removecolumns();
    Cursor* cur = cursorof(recordsource);
    if (!cur)
        return;
    const QList<platform::FieldDef>& fields = cur->def().fields;
    int n = 0;
    for (int i = 0; i < fields.size(); ++i) {
        const QString name = fields[i].name.toLower();
        const bool amount = name.startsWith(Amount);
        if (name != RowName && !amount)
            continue;
        // i is the index of the field in the table, n the running place in the grid; they drift
        // apart when other fields are skipped.
        xclmnstd* c = addcolumn(i, ++n);
        c->readonly = !amount;
        if (c->width <= 0)
            c->width = AmountWidth;
    }
    bindcolumns();
    // Zone 0 finds the first column that is no amount, which is the row name; the row header shows
    // those names instead.
    if (const int names = sectionof(0); names >= 0)
        setColumnHidden(names, true);
    setheadings();
}

QSize ContractMatrixGrid::sizeHint() const
{
    // Hidden columns are not counted. The height leaves room for 15 rows: at the section size of
    // 19 set in the constructor, that is 285.
    int width = header_->sizeHint().width() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width() + 2;
    for (int s = 0; s < horizontalHeader()->count(); ++s)
        if (!isColumnHidden(s))
            width += columnWidth(s);
    const int height = horizontalHeader()->sizeHint().height() + 15 * verticalHeader()->defaultSectionSize() +
                       horizontalScrollBar()->sizeHint().height() + 2 * frameWidth();
    return {width, height};
}

// The source "rows.iznos03" is cut to "iznos03", whose last two characters give 3. A section
// without a column, another field, or an ending that is no number gives 0.
int ContractMatrixGrid::zoneof(int section) const
{
    const xclmnstd* c = column(section);
    const QString source = c ? c->controlsource.section(u'.', -1).toLower() : QString();
    if (!source.startsWith(Amount))
        return 0;
    bool ok = false;
    const int zone = source.right(2).toInt(&ok);
    return ok ? zone : 0;
}

// The first section with the zone, or -1; zone 0 therefore asks for a column that is no amount.
int ContractMatrixGrid::sectionof(int zone) const
{
    for (int s = 0; s < columns().size(); ++s)
        if (zoneof(s) == zone)
            return s;
    return -1;
}

int ContractMatrixGrid::currentzone() const
{
    return currentIndex().isValid() ? zoneof(currentIndex().column()) : 0;
}

QString ContractMatrixGrid::heading(int zone) const
{
    const int s = sectionof(zone);
    return s >= 0 ? gridmodel()->headerData(s, Qt::Horizontal).toString() : QString();
}

QString ContractMatrixGrid::rowname(int row) const
{
    return header_->rowname(row);
}

void ContractMatrixGrid::setheadings()
{
    QHash<int, QString> names;
    if (Cursor* z = cursorof(aliases_.zones)) {
        // The loop below walks the cursor through all zones, so its record is remembered and
        // restored; 0 stands for a cursor past the end, which goes to the top instead.
        const qint64 at = z->eof() ? 0 : z->recno();
        for (z->goTop(); !z->eof(); z->skip()) {
            bool ok = false;
            const int zone = z->value(u"col_index").text().trimmed().toInt(&ok);
            // When two zone rows carry the same index, the first one names the column.
            if (ok && !names.contains(zone))
                names.insert(zone, z->value(u"col_name").text().trimmed());
        }
        if (at != 0)
            z->goRecord(at);
        else
            z->goTop();
    }
    for (int zone = 1; zone <= TariffMatrixBuilder::ZoneColumns; ++zone)
        if (const int s = sectionof(zone); s >= 0) {
            // A zone without a row in the zones table shows its index as the heading.
            gridmodel()->setCaption(s, names.value(zone, TariffMatrixBuilder::zoneIndex(zone)));
            if (xclmnstd* c = column(s))
                c->hdr()->caption = gridmodel()->headerData(s, Qt::Horizontal).toString();
        }
}

void ContractMatrixGrid::setcurrentheading()
{
    const int zone = currentzone();
    const int s = sectionof(zone);
    Cursor* z = cursorof(aliases_.zones);
    // The heading is taken only from a zone cursor that already stands on the current zone;
    // otherwise another zone's name would land on this column. Unlike setheadings, this moves no
    // cursor.
    if (s < 0 || !z || z->eof() || z->value(u"col_index").text().trimmed().toInt() != zone)
        return;
    gridmodel()->setCaption(s, z->value(u"col_name").text().trimmed());
    if (xclmnstd* c = column(s))
        c->hdr()->caption = gridmodel()->headerData(s, Qt::Horizontal).toString();
}

void ContractMatrixGrid::showcurrentrow()
{
    if (const int row = currentrow(); row >= 0)
        gridmodel()->reloadRow(row);
}

// --- moves --------------------------------------------------------------------------------

void ContractMatrixGrid::refreshme()
{
    xgrdstdmemo::refreshme();
    setheadings();
    const QString item = currentitem();
    // Read after the base refresh, which may have changed the current cell; -1 when there is none.
    int section = currentIndex().isValid() ? currentIndex().column() : -1;
    // another item starts in its first row, zone 01
    if (item != item_ || zoneof(section) == 0) {
        section = sectionof(1);
        if (item != item_ && gridmodel()->rowCount() > 0) {
            // Goes to the record the model shows first and then brings the grid's current row
            // along with syncrow.
            if (Cursor* c = cursorof(recordsource))
                c->goRecord(gridmodel()->recnoAt(0));
            syncrow();
        }
    }
    // Remembered so that the next refresh of the same item keeps the user's row and zone.
    item_ = item;
    const int row = currentrow();
    if (row >= 0 && section >= 0 && section != currentIndex().column()) {
        settling_ = true;
        setCurrentIndex(gridmodel()->index(row, section));
        settling_ = false;
    }
    // Runs also when the cell did not move, because the tables behind it may have changed with the
    // refresh.
    afterrowcolchange(section);
}

void ContractMatrixGrid::afterrowcolchange(int column)
{
    xgrdstdmemo::afterrowcolchange(column);
    // the rule row of the tariff row and the zone column of the cell, also while the
    // edits of the item keep its tables from moving by the rules
    if (Cursor* r = cursorof(aliases_.rules))
        r->goTop();
    // (none: the zone boxes stand on no row)
    if (Cursor* z = cursorof(aliases_.zones); z && zoneof(column) > 0)
        z->locate(NonVisualReader::keyEquals(z->def().fieldIndex(u"col_index"),
                                             TariffMatrixBuilder::zoneIndex(zoneof(column))));
    // Has to follow the locate above, since it reads the name from the row the zone cursor stands
    // on.
    setcurrentheading();
    // Emitted last, so that receivers find the rule and zone cursors already placed.
    Q_EMIT cellmoved();
}

} // namespace masterdata
