#include "invoices/HeaderRules.h"

#include "invoices/DueDateRules.h"
#include "invoices/PartyRules.h"

namespace invoices {

using platform::Value;

bool HeaderRules::accepted(const QString& box, const platform::Record& pick, RuleBoxes& boxes)
{
    if (DueDateRules::accepted(box, boxes))
        return true;
    if (box == u"cid_val") {
        PartyRules::copyColumn(pick, "SIFRA", QStringLiteral("nid_val"), boxes);
        PartyRules::copyColumn(pick, "KOZN", QStringLiteral("kid_val"), boxes);
        return true;
    }
    if (box == u"id_uvoz") {
        PartyRules::fillEmptyConsignee(boxes.value(box).text(), boxes);
        return true;
    }
    if (box == u"uk_iznupl") {
        boxes.set(QStringLiteral("uk_iznpla"),
                  Value(boxes.value(QStringLiteral("uk_iznfak")).number() - boxes.value(box).number()));
        if (boxes.blank(QStringLiteral("uplate")))
            boxes.set(QStringLiteral("uplate"), Value(AdvanceText));
        return true;
    }
    return false;
}

bool HeaderRules::markDiffers(const QString& mark, const QString& position)
{
    const QString m = mark.trimmed();
    const QString p = position.trimmed();
    return !m.isEmpty() && !p.isEmpty() && m != p;
}

bool HeaderRules::positionDiffers(const QString& position, const QString& mark)
{
    const QString m = mark.trimmed();
    return !m.isEmpty() && !position.trimmed().startsWith(m);
}

} // namespace invoices
