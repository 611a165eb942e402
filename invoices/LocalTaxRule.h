#pragma once
// The tax of a document line: tax = base × rate / 100 × (1 − exempted share / 100).
// The rate and the tax type come from the service's tariff; the exempted share is
// the share of the first exemption row whose tax type is the tariff's (trimmed,
// whole), 0 when the line has no exemption or its exemption no row for that type.
// Exact: rounding is the caller's.

#include "platform/value/Decimal.h"

#include <QList>
#include <QString>

namespace invoices::local {

// One row of an exemption's memo: tax type, exempted share in percent, amount.
struct ExemptionRow {
    QString sifra;
    platform::Decimal stopa;
    platform::Decimal iznos;
};

class TaxRule {
public:
    TaxRule() = default;
    TaxRule(const platform::Decimal& rate, const QString& taxType, const QList<ExemptionRow>& exemption = {});
    static TaxRule fromMemo(const platform::Decimal& rate, const QString& taxType, const QString& oslDavMemo);
    // The rows of an exemption's delimited memo rows ("/" after each field, numbers
    // with the decimal comma).
    static QList<ExemptionRow> exemptionRows(const QString& oslDavMemo);

    const platform::Decimal& rate() const { return rate_; }
    platform::Decimal exemptedShare() const { return share_; }
    platform::Decimal tax(const platform::Decimal& base) const;

private:
    platform::Decimal rate_;
    QString taxType_;
    platform::Decimal share_;
};

} // namespace invoices::local
