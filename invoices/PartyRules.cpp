/*
 * Turns a picked partner into NAD text and fills party boxes from a key or a column, keeping no
 * state of its own.
 */
#include "invoices/PartyRules.h"

#include "framework/procs/NadText.h"
#include "platform/db/SessionSettings.h"

namespace invoices {

using platform::Record;
using platform::Value;

QString PartyRules::nadText(const Record& pick)
{
    framework::NadText::Rows rows;
    for (int i = 0; i < pick.size(); ++i)
        rows.append({Value(pick.names()[i]), pick.values()[i]});
    if (rows.isEmpty())
        rows.append({Value(QString()), Value(QString())});
    return framework::NadText::ArrayToNad(rows, platform::SessionSettings::setBlock());
}

void PartyRules::fillEmptyConsignee(const QString& key, RuleBoxes& boxes)
{
    const QString consignee = QStringLiteral("id_koris");
    // A consignee already entered is kept, so the order in which parties are filled decides who
    // ends up here.
    if (boxes.blank(consignee))
        boxes.set(consignee, Value(key));
}

void PartyRules::copyColumn(const Record& pick, const char* column, const QString& box, RuleBoxes& boxes)
{
    const QString c = QString::fromLatin1(column);
    // A column that is present but blank still overwrites the target box.
    if (pick.has(c))
        boxes.set(box, pick.get(c));
}

} // namespace invoices
