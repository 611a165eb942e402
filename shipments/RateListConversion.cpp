/*
 * Converts an amount between two currencies, settling the simple cases first: equal currencies
 * need no list, then a missing list and a missing rate each end with their own outcome. The active
 * list stays in the converter between calls, and listDate_ remembers which date it was set for.
 */
#include "shipments/RateListConversion.h"

#include "masterdata/cambiovalute.h"

namespace shipments {

namespace {

bool sameCurrency(const CurrencyConversion::Currency& a, const CurrencyConversion::Currency& b)
{
    const QString ac = a.cid_val.trimmed(), bc = b.cid_val.trimmed();
    const QString an = a.nid_val.trimmed(), bn = b.nid_val.trimmed();
    // One matching pair is enough, and blanks never match, so two empty currencies are not the
    // same.
    return (!ac.isEmpty() && ac.compare(bc, Qt::CaseInsensitive) == 0) || (!an.isEmpty() && an == bn);
}

} // namespace

CurrencyConversion::Result RateListConversion::convert(const QDate& date, const platform::Decimal& amount,
                                                       const Currency& from, const Currency& to)
{
    if (sameCurrency(from, to))
        return {Outcome::Converted, amount};
    // An invalid date is never remembered, so it makes the converter look again on each call.
    if (!listDate_.isValid() || listDate_ != date) {
        cv_.datum = date;
        cv_.id_banke.clear();
        cv_.setactivelist();
        listDate_ = date;
    }
    if (cv_.brliste.trimmed().isEmpty())
        return {Outcome::NoRateList, platform::Decimal()};
    const masterdata::RateList& list = cv_.activeList();
    if (!list.findrate({from.nid_val.trimmed(), from.cid_val.trimmed()})
        || !list.findrate({to.nid_val.trimmed(), to.cid_val.trimmed()}))
        return {Outcome::NoRate, platform::Decimal()};
    cv_.nid_ulval = from.nid_val.trimmed();
    cv_.cid_ulval = from.cid_val.trimmed();
    cv_.nid_izlval = to.nid_val.trimmed();
    cv_.cid_izlval = to.cid_val.trimmed();
    return {Outcome::Converted, cv_.calcvalue(amount)};
}

} // namespace shipments
