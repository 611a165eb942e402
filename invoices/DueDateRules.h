#pragma once
// The due date of an invoice: the date of supply (`datum_dvo`) plus the payment term
// in days (`rok_plac`) gives the due date (`datum_val`); typing the due date gives
// the term back. Each rule leaves alone the box that is itself being changed.

#include "invoices/RuleBoxes.h"

#include <QDate>
#include <optional>

namespace invoices {

class DueDateRules {
public:
    // Supply date plus the term; an empty supply date gives an empty due date.
    static QDate dueDate(const QDate& supply, const platform::Decimal& days);
    // Days from the supply to the due date; nothing while either date is empty.
    static std::optional<platform::Decimal> term(const QDate& supply, const QDate& due);

    // The rule of the box once its value is accepted; false for a box without one.
    static bool accepted(const QString& box, RuleBoxes& boxes);
};

} // namespace invoices
