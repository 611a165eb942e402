#pragma once
// The tax of a line of a service: base × rate / 100 × (1 − exempt share / 100), the
// rate and the tax type from the service's tariff, the share from the first row of
// the exemption for that tax type. Exact: rounding is the caller's.

#include "platform/value/Decimal.h"

#include <QList>
#include <QString>

namespace invoices {

class LocalTaxRule {
public:
    // A row of an exemption's list: tax type, exempt share in percent, amount.
    struct ExemptionRow {
        QString taxType;
        platform::Decimal share;
        platform::Decimal amount;
    };
    using ExemptionRows = QList<ExemptionRow>;

    // The rows of an exemption's delimited memo rows ("/" after each field, numbers
    // with the decimal comma); a part that is no number reads as 0.
    static ExemptionRows rows(const QString& memo);
    // The share of the first row of the tax type (letter case and trailing blanks
    // ignored); 0 when there is none or no tax type.
    static platform::Decimal exemptShare(const ExemptionRows& rows, const QString& taxType);

    static platform::Decimal tax(const platform::Decimal& base, const platform::Decimal& rate,
                                 const platform::Decimal& exemptShare);
    static platform::Decimal tax(const platform::Decimal& base, const platform::Decimal& rate,
                                 const ExemptionRows& rows, const QString& taxType);
};

} // namespace invoices
