/*
 * Swaps one id in a print form list according to the transport read from the position, so " 3012"
 * turns "SDEVFAKT;X" into "SDEVFAKTAVIO;X".
 */
#include "invoices/PrintFormList.h"

#include "framework/procs/TextUtil.h"

#include <QStringList>

namespace invoices {

using framework::TextUtil;

QString PrintFormList::forPosition(const QString& list, const QString& pozicija)
{
    const QString first = TextUtil::ltrimBlanks(pozicija).left(1);
    QString replacement;
    if (first == u"3" || first == u"4")
        replacement = QStringLiteral("SDEVFAKTAVIO");
    else if (first == u"7")
        replacement = QStringLiteral("SDEVFAKTBROD");
    else
        return list;
    QStringList ids = list.split(u';');
    // Whole ids are compared, so an id that merely begins with SDEVFAKT is kept.
    for (QString& id : ids)
        if (TextUtil::trimBlanks(id) == u"SDEVFAKT")
            id = replacement;
    return ids.join(u';');
}

} // namespace invoices
