#include "invoices/LocalTaxRule.h"

#include "framework/procs/TextUtil.h"

namespace invoices::local {

using framework::TextUtil;
using platform::Decimal;

TaxRule::TaxRule(const Decimal& rate, const QString& taxType, const QList<ExemptionRow>& exemption)
    : rate_(rate), taxType_(TextUtil::trimBlanks(taxType))
{
    for (const ExemptionRow& r : exemption)
        if (!taxType_.isEmpty() && TextUtil::trimBlanks(r.sifra) == taxType_) {
            share_ = r.stopa;
            break;
        }
}

TaxRule TaxRule::fromMemo(const Decimal& rate, const QString& taxType, const QString& oslDavMemo)
{
    return TaxRule(rate, taxType, exemptionRows(oslDavMemo));
}

QList<ExemptionRow> TaxRule::exemptionRows(const QString& oslDavMemo)
{
    QList<ExemptionRow> out;
    for (const QString& line : TextUtil::splitLines(oslDavMemo)) {
        if (TextUtil::trimBlanks(line).isEmpty())
            continue;
        const QStringList parts = line.split(u'/');
        out.append({TextUtil::rtrimBlanks(TextUtil::trimBlanks(parts.value(0))),
                    Decimal::parseLeading(TextUtil::trimBlanks(parts.value(1)), u','),
                    Decimal::parseLeading(TextUtil::trimBlanks(parts.value(2)), u',')});
    }
    return out;
}

Decimal TaxRule::tax(const Decimal& base) const
{
    const Decimal percent = Decimal::fromMantissa(1, 2);
    return base * rate_ * percent * (Decimal(1) - share_ * percent);
}

} // namespace invoices::local
