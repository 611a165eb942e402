#pragma once
// The tax of a document line: tax = base × rate / 100 × (1 − exempted share / 100),
// total = base + tax. The rate and the tax type come from the service's tariff
// (por_tarifa.stopa, por_tarifa.sifra_por); the exempted share is the share of the
// first exemption row (osl_dav.osl_dav) whose tax type is the tariff's, 0 when the
// line has no exemption or its exemption no row for that type. The exempted amount
// of a row plays no part. Results are exact; rounding is the caller's.

#include "platform/value/Decimal.h"

#include <QList>
#include <QString>

namespace masterdata {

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
    // The exemption rows as the memo osl_dav holds them (delimited by "/").
    static TaxRule fromMemo(const platform::Decimal& rate, const QString& taxType, const QString& oslDavMemo);
    static QList<ExemptionRow> exemptionRows(const QString& oslDavMemo);

    const platform::Decimal& rate() const { return rate_; }
    const QString& taxType() const { return taxType_; }
    // The share of the first row whose tax type equals the tariff's (trimmed, whole).
    platform::Decimal exemptedShare() const { return share_; }

    platform::Decimal tax(const platform::Decimal& base) const;
    platform::Decimal total(const platform::Decimal& base) const { return base + tax(base); }

    // Why a share typed into an exemption row cannot be kept ("" when it can): it
    // must lie between 0 and 100, or the tax would turn negative.
    static QString shareError(const platform::Decimal& share);

private:
    platform::Decimal rate_;
    QString taxType_;
    platform::Decimal share_;
};

} // namespace masterdata
