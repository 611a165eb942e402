/*
 * Works out the tax of a line from a rate and the exempted share found for its tax type. The
 * constructor settles the share once, fromMemo() first parses the memo into rows for it, and tax()
 * then only multiplies.
 */
#include "invoices/LocalTaxRule.h"

#include "framework/procs/MemoRows.h"
#include "framework/procs/TextUtil.h"

namespace invoices::local {

using framework::TextUtil;
using platform::Decimal;
using platform::FieldDef;
using platform::FieldType;

TaxRule::TaxRule(const Decimal& rate, const QString& taxType, const QList<ExemptionRow>& exemption)
    : rate_(rate), taxType_(TextUtil::trimBlanks(taxType))
{
    // The first matching row wins, later duplicates are ignored. A blank tax type matches nothing,
    // not even a row with a blank sifra.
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
    // Fields are read by position, so iznos stays declared although the tax does not use it.
    static const QList<FieldDef> fields{FieldDef::make(QStringLiteral("sifra"), FieldType::Character, 10),
                                        FieldDef::make(QStringLiteral("stopa"), FieldType::Numeric, 6, 2),
                                        FieldDef::make(QStringLiteral("iznos"), FieldType::Numeric, 16, 2)};
    QList<ExemptionRow> out;
    const framework::MemoRows memo(framework::MemoRows::Format::Delimited, QStringLiteral("/"));
    for (const auto& r : memo.rowsOf(fields, oslDavMemo))
        out.append({TextUtil::rtrimBlanks(r.value(0).text()), r.value(1).number(), r.value(2).number()});
    return out;
}

Decimal TaxRule::tax(const Decimal& base) const
{
    // Multiplying by 0.01 avoids a division and keeps the result exact: base 200, rate 25, share
    // 40 give 50 × 0.6 = 30.
    const Decimal percent = Decimal::fromMantissa(1, 2);
    return base * rate_ * percent * (Decimal(1) - share_ * percent);
}

} // namespace invoices::local
