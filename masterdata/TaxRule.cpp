/*
 * Computes a line's tax from a rate and an exempted share. The share is looked up once, in the
 * constructor, and tax() then only applies it; fromMemo() parses the memo into rows and passes
 * them to that constructor.
 */
#include "masterdata/TaxRule.h"

#include "framework/procs/MemoRows.h"
#include "framework/procs/TextUtil.h"

using framework::TextUtil;
using platform::Decimal;
using platform::FieldDef;
using platform::FieldType;

namespace masterdata {

TaxRule::TaxRule(const Decimal& rate, const QString& taxType, const QList<ExemptionRow>& exemption)
    : rate_(rate), taxType_(TextUtil::trimBlanks(taxType))
{
    // An empty tax type matches no row, not even one with a blank sifra. The first match wins, so
    // row order matters when types repeat.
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
    static const QList<FieldDef> fields{FieldDef::make(QStringLiteral("sifra"), FieldType::Character, 10),
                                        FieldDef::make(QStringLiteral("stopa"), FieldType::Numeric, 6, 2),
                                        FieldDef::make(QStringLiteral("iznos"), FieldType::Numeric, 16, 2)};
    QList<ExemptionRow> out;
    const framework::MemoRows memo(framework::MemoRows::Format::Delimited, QStringLiteral("/"));
    // The indexes follow the order of the fields list above.
    for (const auto& r : memo.rowsOf(fields, oslDavMemo))
        out.append({TextUtil::rtrimBlanks(r[0].text()), r[1].number(), r[2].number()});
    return out;
}

Decimal TaxRule::tax(const Decimal& base) const
{
    // Base 200, rate 25 and share 40 give 50 × 0.6 = 30; share 100 gives 0.
    return base * rate_ / Decimal(100) * (Decimal(1) - share_ / Decimal(100));
}

QString TaxRule::shareError(const Decimal& share)
{
    // Both limits are accepted.
    if (share < Decimal(0) || share > Decimal(100))
        return QStringLiteral("Postotak oslobođenja mora biti između 0 i 100.");
    return QString();
}

} // namespace masterdata
