/*
 * Rebuilds the grid's columns from the field definitions of the record source's cursor, then binds
 * them; without a cursor the grid is left with no columns.
 */
#include "shell/CodeListGrid.h"

#include "framework/xclmnstd.h"
#include "framework/xhdrstd.h"
#include "platform/Cursor.h"
#include "platform/DataSession.h"
#include "platform/Database.h"

namespace shell {

CodeListGrid::CodeListGrid(const QString& alias, const QStringList& omitted, QWidget* parent)
    : framework::xgrdstd(parent), omitted_(omitted)
{
    recordsource = alias;
}

void CodeListGrid::setgrid()
{
    removecolumns();
    platform::DataSession* s = datasession();
    platform::Cursor* cur = s ? s->cursor(recordsource) : nullptr;
    if (!cur)
        return;
    const QList<platform::FieldDef>& fields = cur->def().fields;
    // Only a table has captions in the database; for another cursor the field name is the heading.
    platform::Database* db = cur->isTable() ? &s->database() : nullptr;
    int n = 0;
    for (int i = 0; i < fields.size(); ++i) {
        const platform::FieldDef& f = fields[i];
        if (omitted_.contains(f.name, Qt::CaseInsensitive))
            continue;
        // The field index keeps its gaps but the column number does not: with field 1 of 0 to 2
        // omitted, the calls are (0, 1) and (2, 2).
        framework::xclmnstd* c = addcolumn(i, ++n);
        c->bound = true;
        // A field 10 wide gets 80.
        if (c->width <= 0)
            c->width = f.width * 7 + 10;
        QString caption;
        if (db)
            caption = db->fieldProperty(cur->tableName(), f.name, u"CAPTION").text().trimmed();
        c->hdr()->caption = caption.isEmpty() ? f.name : caption;
        c->readonly = true;
    }
    bindcolumns();
}

} // namespace shell
