/*
 * Finds the exchange-rate list that applies to a bank on a date and converts amounts with it. Both
 * setactivelist and activelists go through choose, which narrows the list cursor to a span of
 * dates, picks one header for each date and then reads the rates of the picked lists together.
 * setactivelist keeps its result in list_ and the output fields, and the const queries at the end
 * work on list_ with whatever currencies are set when they are called. The two cursors stay open
 * between calls, so choose takes its filters and its order off again before it returns.
 */
#include "masterdata/cambiovalute.h"

#include "framework/procs/TextUtil.h"

#include <QMap>
#include <algorithm>

using framework::TextUtil;
using platform::Cursor;
using platform::Decimal;
using platform::RowFilter;
using platform::SqlCondition;
using platform::Value;

namespace masterdata {

namespace {

const QString Lists = QStringLiteral("teclist");
const QString Rates = QStringLiteral("tecaji");

// Lists of the bank (any bank when it is empty) dated on or before the date, or on
// the date itself.
RowFilter listsOf(const Cursor& c, const QString& bank, const QDate& datum, bool onTheDay)
{
    const int fDate = c.def().fieldIndex(u"datum");
    const int fBank = c.def().fieldIndex(u"id_banke");
    RowFilter f = bank.isEmpty() ? RowFilter() : NonVisualReader::keyEquals(fBank, bank);
    // The bank's test is taken out before f.test is replaced, because the new test calls it. It
    // may be an empty function when no bank is given, hence the check of byBank.
    auto byBank = f.test;
    f.test = [=](const platform::RowView& r) {
        const QDate d = r.value(fDate).date();
        return d.isValid() && (onTheDay ? d == datum : d <= datum) && (!byBank || byBank(r));
    };
    // The same rule as f.test, stated as a condition tree; a change to one has to be made in the
    // other. The bank's own condition becomes a term of the And.
    auto sql = std::make_shared<SqlCondition>();
    sql->op = SqlCondition::Op::And;
    sql->terms.append(SqlCondition::compare(onTheDay ? SqlCondition::Op::Eq : SqlCondition::Op::Le, fDate,
                                            [datum] { return Value(datum); }));
    if (f.sql)
        sql->terms.append(*f.sql);
    f.sql = sql;
    return f;
}

// Lists of the bank dated from `from` (any date when invalid) to `to`.
RowFilter listsBetween(const Cursor& c, const QString& bank, const QDate& from, const QDate& to)
{
    const int fDate = c.def().fieldIndex(u"datum");
    RowFilter f = listsOf(c, bank, to, false);
    if (!from.isValid())
        return f;
    auto upTo = f.test;
    f.test = [=](const platform::RowView& r) { return r.value(fDate).date() >= from && upTo(r); };
    f.sql->terms.append(SqlCondition::compare(SqlCondition::Op::Ge, fDate, [from] { return Value(from); }));
    return f;
}

RateListHeader headerOf(const Cursor& lists)
{
    using R = NonVisualReader;
    // The values go in by position, so their order has to follow the members of RateListHeader.
    return {R::text(lists, u"uq_id"), R::text(lists, u"id_banke"), R::text(lists, u"brliste"),
            lists.value(u"datum").date(), R::text(lists, u"nid_val"), R::text(lists, u"cid_val")};
}

RateRow rateOf(const Cursor& rates)
{
    using R = NonVisualReader;
    return {R::text(rates, u"nid_val"), R::text(rates, u"cid_val"), rates.value(u"jedinica").number(),
            rates.value(u"stecaj").number()};
}

} // namespace

cambiovalute::cambiovalute(platform::Database& db) : NonVisualReader(db)
{
    open(Rates, Rates);
    open(Lists, Lists);
}

void cambiovalute::setactivelist()
{
    // Everything is cleared first, so that a date without a list, or an invalid one, leaves
    // nothing of the previous list behind.
    brliste.clear();
    id_liste.clear();
    nid_val.clear();
    cid_val.clear();
    list_ = RateList();
    const QHash<QDate, Chosen> chosen = choose({datum});
    const auto it = chosen.constFind(datum);
    if (it == chosen.cend())
        return;
    brliste = it->header.brliste;
    id_liste = it->header.uq_id;
    nid_val = it->header.nid_val;
    cid_val = it->header.cid_val;
    list_ = it->list;
}

QHash<QDate, RateList> cambiovalute::activelists(const QList<QDate>& dates)
{
    QHash<QDate, RateList> out;
    // Each valid date gets an inactive list first, which the choices then overwrite. An invalid
    // date gets no entry at all.
    for (const QDate& d : dates)
        if (d.isValid())
            out.insert(d, RateList());
    const QHash<QDate, Chosen> chosen = choose(dates);
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it)
        out.insert(it.key(), it->list);
    return out;
}

QHash<QDate, cambiovalute::Chosen> cambiovalute::choose(const QList<QDate>& dates)
{
    QHash<QDate, Chosen> out;
    QList<QDate> wanted(dates.begin(), dates.end());
    wanted.removeIf([](const QDate& d) { return !d.isValid(); });
    // Sorting makes front and back the ends of the span, and it is also what lets unique drop
    // repeated dates.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    Cursor* lists = cursor(Lists);
    Cursor* rates = cursor(Rates);
    if (wanted.isEmpty() || !lists || !rates)
        return out;
    const QString bank = TextUtil::trimBlanks(id_banke);

    // the span: from the newest list on or before the first date to the last date
    lists->setOrder(QStringLiteral("datum"), true);
    // Example: for 5 and 20 March with lists of 1 February, 3 March and 10 March, this read stops
    // at 3 March, and the second one takes the lists from 3 to 20 March.
    lists->setFilter(listsOf(*lists, bank, wanted.front(), false));
    lists->goTop();
    const QDate from = lists->eof() ? QDate() : lists->value(u"datum").date();
    // Back to stored order, since that order decides between lists of the same date.
    lists->setOrder(QString());
    // With several dates the search goes on even without a start: a later date may still have a
    // list, and listsBetween then sets no lower bound.
    if (!from.isValid() && wanted.size() == 1) { // no list on or before the one date
        lists->clearFilter();
        return out;
    }
    // the lists of each date in stored order
    QMap<QDate, QList<RateListHeader>> byDate;
    lists->setFilter(listsBetween(*lists, bank, from, wanted.back()));
    for (lists->goTop(); !lists->eof(); lists->skip()) {
        RateListHeader h = headerOf(*lists);
        byDate[h.datum].append(std::move(h));
    }
    lists->clearFilter();

    // each date's choice, among the lists of the newest date on or before it
    QStringList ids;
    for (const QDate& d : wanted) {
        // upperBound gives the first list date after d, so one step back is the newest on or
        // before it. With lists of 3 and 10 March, 5 March steps back from the 10th to the 3rd,
        // while 2 March is at begin and has no list.
        auto newest = byDate.upperBound(d);
        if (newest == byDate.begin())
            continue;
        --newest;
        if (const auto at = RateList::chooseList(*newest, d, bank)) {
            const RateListHeader& h = (*newest)[*at];
            out.insert(d, {h, RateList()});
            // Several dates can share a list, whose id is then asked for once.
            if (!h.uq_id.isEmpty() && !ids.contains(h.uq_id))
                ids.append(h.uq_id);
        }
    }
    if (ids.isEmpty())
        return out;
    QHash<QString, QList<RateRow>> rowsOf; // each list's rates in stored order
    rates->setFilter(keyIn(rates->def().fieldIndex(u"id_liste"), ids));
    for (rates->goTop(); !rates->eof(); rates->skip())
        rowsOf[text(*rates, u"id_liste")].append(rateOf(*rates));
    rates->clearFilter();
    // The rates are handed out by list id; a chosen list without rate rows gets an empty set, and
    // one without an id stays inactive.
    for (Chosen& c : out)
        if (!c.header.uq_id.isEmpty())
            c.list = RateList({c.header.nid_val, c.header.cid_val}, rowsOf.value(c.header.uq_id));
    return out;
}

Decimal cambiovalute::calcvalue(const Decimal& amount) const
{
    return list_.calcvalue(amount, input(), output());
}

Decimal cambiovalute::getnormexchgrate() const
{
    return list_.getnormexchgrate(input());
}

Decimal cambiovalute::getexchgrate() const
{
    return list_.getexchgrate(input());
}

Decimal cambiovalute::getexchgunit() const
{
    return list_.getexchgunit(input());
}

std::optional<RateList::Rate> cambiovalute::findrate() const
{
    return list_.findrate(input());
}

} // namespace masterdata
