#pragma once
// The currency converter. The caller sets the date, the bank and the currencies,
// calls setactivelist, tests brliste and then converts (calcvalue) or asks for the
// rate of the input currency (getnormexchgrate and the like). setactivelist makes
// active the newest list of the bank dated on or before `datum` (an empty bank
// admits every bank; among lists of that date the first stored), and reads its
// rates once; the active list stays until the next setactivelist. Until then, and
// when no list qualifies, brliste and id_liste are "": calcvalue gives 0 and the
// rate queries 1. findrate tells "no rate" from a rate. The rules are RateList's.

#include "masterdata/NonVisualReader.h"
#include "masterdata/RateList.h"

#include <QHash>

namespace masterdata {

class cambiovalute : public NonVisualReader {
public:
    // Opens tecaji and teclist in a data session of its own.
    explicit cambiovalute(platform::Database& db);

    // inputs
    QDate datum = QDate::currentDate();
    QString id_banke;
    QString nid_ulval, cid_ulval;      // the currency converted from (and asked for)
    QString nid_izlval, cid_izlval;    // the currency converted into
    // outputs of setactivelist
    QString brliste;
    QString id_liste;
    QString nid_val, cid_val;          // the list's own currency
    platform::Decimal tipkursa;        // read by nothing

    void setactivelist();
    // The list setactivelist would make active on each of the dates, for the bank
    // id_banke: the lists of the dates' span read at once, then the rates of those
    // chosen (a date without a list has an inactive one). The active list stays.
    // setactivelist is this for its one date.
    QHash<QDate, RateList> activelists(const QList<QDate>& dates);
    platform::Decimal calcvalue(const platform::Decimal& amount) const;
    platform::Decimal getnormexchgrate() const;
    platform::Decimal getexchgrate() const;
    platform::Decimal getexchgunit() const;
    // The rate of the input currency on the active list, nothing when it has none.
    std::optional<RateList::Rate> findrate() const;

    const RateList& activeList() const { return list_; }

private:
    // A date's list: its header and rates (inactive without an id).
    struct Chosen {
        RateListHeader header;
        RateList list;
    };
    // The list of each date that has one, by the rule of setactivelist; in three reads.
    QHash<QDate, Chosen> choose(const QList<QDate>& dates);
    Currency input() const { return {nid_ulval, cid_ulval}; }
    Currency output() const { return {nid_izlval, cid_izlval}; }

    RateList list_;
};

} // namespace masterdata
