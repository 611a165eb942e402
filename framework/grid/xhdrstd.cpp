/*
 * Turns a click on a column header into an order of the column's table: the field name is cut from
 * the controlsource, matched against the tags' expressions, and the grid then reads its rows
 * again.
 */
#include "framework/grid/xhdrstd.h"

#include "framework/grid/xclmnstd.h"
#include "framework/grid/xgrdstd.h"
#include "platform/db/Catalog.h"
#include "platform/db/DataSession.h"

namespace framework {

xhdrstd::xhdrstd(xclmnstd* column) : QObject(column)
{
    setObjectName(QStringLiteral("hdr"));
}

xclmnstd* xhdrstd::column() const
{
    // The constructor makes the column the parent; the cast relies on the header never getting
    // another one.
    return static_cast<xclmnstd*>(parent());
}

int xhdrstd::click()
{
    return settag();
}

int xhdrstd::settag()
{
    xclmnstd* col = column();
    xgrdstd* grid = col->grid();
    QString source = col->controlsource;
    // "data!orders.name" becomes "orders.name".
    if (qsizetype bang = source.indexOf(u'!'); bang >= 0)
        source = source.mid(bang + 1);
    const qsizetype dot = source.indexOf(u'.');
    if (dot < 0 || !grid)
        return 0;
    const QString alias = source.left(dot).trimmed();
    const QString field = source.mid(dot + 1).trimmed().toUpper();
    platform::DataSession* s = grid->datasession();
    platform::Cursor* c = s ? s->cursor(alias) : nullptr;
    if (!c)
        return 0;
    int tag = 0;
    const QList<platform::TagDef>& tags = c->def().tags;
    for (int i = 0; i < tags.size(); ++i)
        if (tags[i].expression.trimmed().toUpper() == field) {
            tag = i + 1;
            break;
        }
    c->setOrder(tag ? tags[tag - 1].name : QString());
    grid->refreshgrid();
    return tag;
}

} // namespace framework
