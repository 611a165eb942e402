/*
 * Converts amounts between currencies through the currency of one rate list and picks which list
 * applies on a date. Conversions and rate queries both rest on findrate(), which skips unusable
 * rows, so the divisions meet no zero from a row. A missing rate makes a conversion 0 but a rate
 * query 1, and callers have to tell these apart from real results themselves.
 */
#include "masterdata/RateList.h"

#include "framework/procs/TextUtil.h"

using framework::TextUtil;
using platform::Decimal;

namespace masterdata {

namespace {

bool goodRate(const Decimal& jedinica, const Decimal& stecaj)
{
    return jedinica >= Decimal(1) && stecaj > Decimal(0);
}

bool sameCode(const QString& given, const QString& stored)
{
    const QString g = TextUtil::trimBlanks(given);
    // The check for an empty code keeps two missing codes from counting as the same currency.
    return !g.isEmpty() && g == TextUtil::trimBlanks(stored);
}

} // namespace

RateList::RateList(const Currency& listCurrency, const QList<RateRow>& rows)
    : active_(true), list_(listCurrency), rows_(rows)
{
}

bool RateList::matches(const Currency& c, const QString& nid, const QString& cid)
{
    return sameCode(c.nid, nid) || sameCode(c.cid, cid);
}

bool RateList::isList(const Currency& c) const
{
    return matches(c, list_.nid, list_.cid);
}

std::optional<RateList::Rate> RateList::findrate(const Currency& c) const
{
    if (!active_)
        return std::nullopt;
    // The list currency is answered before the rows are searched, so a row for it is never used.
    if (isList(c))
        return Rate{Decimal(1), Decimal(1)};
    for (const RateRow& r : rows_)
        if (goodRate(r.jedinica, r.stecaj) && matches(c, r.nid_val, r.cid_val))
            return Rate{r.stecaj, r.jedinica};
    return std::nullopt;
}

Decimal RateList::calcvalue(const Decimal& amount, const Currency& from, const Currency& to) const
{
    if (!active_)
        return Decimal(0);
    const QString fn = TextUtil::trimBlanks(from.nid), fc = TextUtil::trimBlanks(from.cid);
    // Both codes must agree here, and then no rate is needed. A currency given by one code on one
    // side and by two on the other goes on through the rates.
    if (fn == TextUtil::trimBlanks(to.nid) && fc == TextUtil::trimBlanks(to.cid))
        return amount;
    if (isList(from)) {
        const auto out = findrate(to);
        // With 50 list units for 100 units of the currency, 100 list units become 100 / 50 * 100 =
        // 200.
        return out ? amount / out->stecaj * out->jedinica : Decimal(0);
    }
    if (isList(to)) {
        const auto in = findrate(from);
        return in ? amount * in->stecaj / in->jedinica : Decimal(0);
    }
    const auto in = findrate(from);
    const auto out = findrate(to);
    if (!in || !out)
        return Decimal(0);
    // Goes by way of the list currency: 200 units at 50 per 100 are 100 list units, which at 4 per
    // 1 become 25.
    return (amount * in->stecaj / in->jedinica) / out->stecaj * out->jedinica;
}

Decimal RateList::getnormexchgrate(const Currency& c) const
{
    const auto r = findrate(c);
    return r ? r->perUnit() : Decimal(1);
}

Decimal RateList::getexchgrate(const Currency& c) const
{
    const auto r = findrate(c);
    return r ? r->stecaj : Decimal(1);
}

Decimal RateList::getexchgunit(const Currency& c) const
{
    const auto r = findrate(c);
    return r ? r->jedinica : Decimal(1);
}

std::optional<qsizetype> RateList::chooseList(const QList<RateListHeader>& lists, const QDate& datum,
                                              const QString& bank)
{
    if (!datum.isValid())
        return std::nullopt;
    const QString b = TextUtil::trimBlanks(bank);
    std::optional<qsizetype> best;
    for (qsizetype i = 0; i < lists.size(); ++i) {
        const RateListHeader& l = lists[i];
        if (!l.datum.isValid() || l.datum > datum)
            continue;
        if (!b.isEmpty() && TextUtil::trimBlanks(l.id_banke) != b)
            continue;
        // A strict comparison keeps the earlier of two lists with equal dates: for lists of day 1,
        // 5 and 5 and a request for day 6, index 1 is chosen.
        if (!best || l.datum > lists[*best].datum)
            best = i;
    }
    return best;
}

// Uses the same limits as goodRate(), so a row accepted here is one findrate() can use. The unit
// is checked first, and its message wins when both are wrong.
QString RateList::rateRowError(const Decimal& jedinica, const Decimal& stecaj)
{
    if (jedinica < Decimal(1))
        return QStringLiteral("Jedinica tečaja mora biti barem 1.");
    if (stecaj <= Decimal(0))
        return QStringLiteral("Srednji tečaj mora biti veći od 0.");
    return QString();
}

} // namespace masterdata
