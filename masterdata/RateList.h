#pragma once
// The exchange-rate list that a converter has made active, as values: the list's
// own currency and its rate rows. A rate of currency X means that `jedinica` units
// of X are worth `stecaj` units of the list currency; only the middle rate is used.
//
// A currency is named by its numeric code, its letter code or both; a rate row, or
// the list currency, is the currency asked for when either code equals the one
// given (trimmed, exactly; an empty code matches nothing). The list currency is
// rate 1 per unit. A row whose `jedinica` is below 1 or whose `stecaj` is not above
// 0 is no rate. Conversions carry no rounding; callers round once.
//
// Also the rule that chooses the list: the newest list dated on or before the date
// whose bank is the one asked for (trimmed, whole; an empty bank admits every
// bank), the first in stored order among lists of that date.

#include "platform/value/Value.h"

#include <QList>
#include <optional>

namespace masterdata {

// A currency as a caller names it.
struct Currency {
    QString nid;   // numeric code ("191")
    QString cid;   // letter code ("HRK")
};

struct RateRow {
    QString nid_val;
    QString cid_val;
    platform::Decimal jedinica;
    platform::Decimal stecaj;
};

// What the converter reads of a list header.
struct RateListHeader {
    QString uq_id;
    QString id_banke;
    QString brliste;
    QDate datum;
    QString nid_val;
    QString cid_val;
};

class RateList {
public:
    struct Rate {
        platform::Decimal stecaj;
        platform::Decimal jedinica;
        platform::Decimal perUnit() const { return stecaj / jedinica; }
    };

    // No active list: every conversion 0, every rate query 1.
    RateList() = default;
    RateList(const Currency& listCurrency, const QList<RateRow>& rows);

    bool isActive() const { return active_; }
    const Currency& listCurrency() const { return list_; }

    // The rate of the currency: 1 for the list currency, the first good rate row
    // that matches, nothing when there is none (or no active list).
    std::optional<Rate> findrate(const Currency& c) const;

    // The amount from one currency into the other; 0 without an active list or when
    // a rate that the conversion needs is missing.
    platform::Decimal calcvalue(const platform::Decimal& amount, const Currency& from, const Currency& to) const;
    // stecaj / jedinica, stecaj and jedinica of the currency; 1 without a rate.
    platform::Decimal getnormexchgrate(const Currency& c) const;
    platform::Decimal getexchgrate(const Currency& c) const;
    platform::Decimal getexchgunit(const Currency& c) const;

    // Whether the codes name the same currency as the list or a row does.
    static bool matches(const Currency& c, const QString& nid, const QString& cid);
    // The index of the list to make active among headers in stored order; nothing
    // when none qualifies.
    static std::optional<qsizetype> chooseList(const QList<RateListHeader>& lists, const QDate& datum,
                                               const QString& bank);
    // Why a rate row cannot be saved ("" when it can): the formulas divide by both.
    static QString rateRowError(const platform::Decimal& jedinica, const platform::Decimal& stecaj);

private:
    bool isList(const Currency& c) const;

    bool active_ = false;
    Currency list_;
    QList<RateRow> rows_;
};

} // namespace masterdata
