/*
 * Builds an editable memo grid from a table of column descriptions. setgrid turns the descriptions
 * whose field exists in the work cursor into grid columns and notes which description each section
 * came from. The cell factory set in the constructor uses that note to make the right edit box.
 */
#include "masterdata/MemoColumnGrid.h"

#include "framework/binding/xtxtbase.h"
#include "framework/grid/xclmnstd.h"
#include "framework/grid/xhdrstd.h"
#include "platform/db/DataSession.h"

#include <algorithm>

namespace masterdata {

MemoColumnGrid::MemoColumnGrid(QList<Column> columns, QWidget* parent)
    : xgrdstdmemo(parent), given_(std::move(columns))
{
    cdataformat = QStringLiteral("DEL:");
    cflddelimiter = QStringLiteral("/");
    setcellfactory([this](framework::xclmnstd* column, QWidget* parent) -> QWidget* {
        // A section without a description gets no box from here.
        const int at = sectioncolumn_.value(column->section(), -1);
        if (at < 0)
            return nullptr;
        framework::xtxtbase* box = given_[at].box ? given_[at].box(parent) : new framework::xtxtbase(parent);
        box->controlsource = column->controlsource;
        // A copy, because replace changes the string in place and the column's own settings must
        // stay intact.
        QString ini = column->cellini;
        box->Init(ini.replace(u';', u'\n'));
        return box;
    });
}

void MemoColumnGrid::setgrid()
{
    removecolumns();
    platform::DataSession* s = datasession();
    platform::Cursor* cur = s ? s->cursor(recordsource) : nullptr;
    if (!cur)
        return;
    sectioncolumn_.clear();
    int n = 0;
    int width = 0;
    for (int i = 0; i < given_.size(); ++i) {
        const Column& given = given_[i];
        const int field = cur->def().fieldIndex(given.field);
        // A missing field is skipped, so sections and descriptions can differ: if the second of
        // three is missing, the list holds 0 and 2, and section 1 leads to description 2.
        if (field < 0)
            continue;
        sectioncolumn_ << i;
        framework::xclmnstd* c = addcolumn(field, ++n);
        c->readonly = false;
        c->cellini = given.cellini;
        c->hdr()->caption = given.caption;
        // never narrower than its header
        if (c->width <= 0)
            c->width = std::max(given.width, captionwidth(given.caption));
        width += c->width;
    }
    bindcolumns();
    setFixedWidth(width + 14);
}

bool MemoColumnGrid::memodatarule()
{
    platform::Cursor* c = gridmodel()->cursor();
    // Without a rule or a cursor the row counts as valid.
    return !rule_ || !c || rule_(*c);
}

} // namespace masterdata
