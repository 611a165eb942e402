#include "invoices/DueDateRules.h"

namespace invoices {

using platform::Decimal;
using platform::Value;

QDate DueDateRules::dueDate(const QDate& supply, const Decimal& days)
{
    if (!supply.isValid())
        return QDate();
    return supply.addDays(days.toInt64());
}

std::optional<Decimal> DueDateRules::term(const QDate& supply, const QDate& due)
{
    if (!supply.isValid() || !due.isValid())
        return std::nullopt;
    return Decimal(static_cast<long long>(supply.daysTo(due)));
}

bool DueDateRules::accepted(const QString& box, RuleBoxes& boxes)
{
    const QDate supply = boxes.value(QStringLiteral("datum_dvo")).date();
    if (box == u"datum_dvo" || box == u"rok_plac") {
        boxes.setUnlessPending(QStringLiteral("datum_val"),
                               Value(dueDate(supply, boxes.value(QStringLiteral("rok_plac")).number())));
        return true;
    }
    if (box == u"datum_val") {
        // a term from an empty date is no term: the one typed stays
        if (auto days = term(supply, boxes.value(QStringLiteral("datum_val")).date()))
            boxes.setUnlessPending(QStringLiteral("rok_plac"), Value(*days));
        return true;
    }
    return false;
}

} // namespace invoices
