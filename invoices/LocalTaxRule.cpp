#include "invoices/LocalTaxRule.h"

#include "framework/procs/TextUtil.h"

namespace invoices {

using framework::TextUtil;
using platform::Decimal;

LocalTaxRule::ExemptionRows LocalTaxRule::rows(const QString& memo)
{
    ExemptionRows out;
    for (const QString& line : TextUtil::splitLines(memo)) {
        if (TextUtil::trimBlanks(line).isEmpty())
            continue;
        const QStringList parts = line.split(u'/');
        ExemptionRow r;
        r.taxType = TextUtil::trimBlanks(parts.value(0));
        r.share = Decimal::parseLeading(TextUtil::trimBlanks(parts.value(1)), u',');
        r.amount = Decimal::parseLeading(TextUtil::trimBlanks(parts.value(2)), u',');
        out.append(r);
    }
    return out;
}

Decimal LocalTaxRule::exemptShare(const ExemptionRows& rows, const QString& taxType)
{
    const QString type = TextUtil::rtrimBlanks(taxType);
    if (TextUtil::trimBlanks(type).isEmpty())
        return Decimal();
    for (const ExemptionRow& r : rows)
        if (TextUtil::rtrimBlanks(r.taxType).compare(type, Qt::CaseInsensitive) == 0)
            return r.share;
    return Decimal();
}

Decimal LocalTaxRule::tax(const Decimal& base, const Decimal& rate, const Decimal& exemptShare)
{
    const Decimal percent = Decimal::fromMantissa(1, 2);
    return base * rate * percent * (Decimal(1) - exemptShare * percent);
}

Decimal LocalTaxRule::tax(const Decimal& base, const Decimal& rate, const ExemptionRows& rows, const QString& taxType)
{
    return tax(base, rate, exemptShare(rows, taxType));
}

} // namespace invoices
