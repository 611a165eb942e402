#pragma once
// The lines of an invoice that post on one slot (account, side, amount kind), with
// their sums.

#include "platform/value/Decimal.h"

#include <QString>

namespace interchange {

struct PostingGroup {
    QString account;
    QString side;
    QString kind;
    platform::Decimal kuna;  // at the document rate, line by line
    platform::Decimal doc;   // in the document currency
    platform::Decimal base;  // "IZNPOR": the kuna base of the taxed lines
};

} // namespace interchange
