#include "masterdata/cambiovalute.h"

#include "framework/procs/TextUtil.h"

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
    auto byBank = f.test;
    f.test = [=](const platform::RowView& r) {
        const QDate d = r.value(fDate).date();
        return d.isValid() && (onTheDay ? d == datum : d <= datum) && (!byBank || byBank(r));
    };
    auto sql = std::make_shared<SqlCondition>();
    sql->op = SqlCondition::Op::And;
    sql->terms.append(SqlCondition::compare(onTheDay ? SqlCondition::Op::Eq : SqlCondition::Op::Le, fDate,
                                            [datum] { return Value(datum); }));
    if (f.sql)
        sql->terms.append(*f.sql);
    f.sql = sql;
    return f;
}

} // namespace

cambiovalute::cambiovalute(platform::Database& db) : NonVisualReader(db)
{
    open(Rates, Rates);
    open(Lists, Lists);
}

void cambiovalute::setactivelist()
{
    brliste.clear();
    id_liste.clear();
    nid_val.clear();
    cid_val.clear();
    list_ = RateList();
    Cursor* lists = cursor(Lists);
    Cursor* rates = cursor(Rates);
    const QString bank = TextUtil::trimBlanks(id_banke);
    if (!lists || !rates || !datum.isValid())
        return;

    // the newest date first, then the lists of that date in stored order
    lists->setOrder(QStringLiteral("datum"), true);
    lists->setFilter(listsOf(*lists, bank, datum, false));
    lists->goTop();
    if (lists->eof()) {
        lists->clearFilter();
        return;
    }
    const QDate newest = lists->value(u"datum").date();
    lists->setOrder(QString());
    lists->setFilter(listsOf(*lists, bank, newest, true));
    QList<RateListHeader> candidates;
    for (lists->goTop(); !lists->eof(); lists->skip())
        candidates.append({text(*lists, u"uq_id"), text(*lists, u"id_banke"), text(*lists, u"brliste"),
                           lists->value(u"datum").date(), text(*lists, u"nid_val"), text(*lists, u"cid_val")});
    lists->clearFilter();
    const auto chosen = RateList::chooseList(candidates, datum, bank);
    if (!chosen)
        return;
    const RateListHeader& h = candidates[*chosen];
    brliste = h.brliste;
    id_liste = h.uq_id;
    nid_val = h.nid_val;
    cid_val = h.cid_val;

    QList<RateRow> rows;
    rates->setFilter(keyEquals(rates->def().fieldIndex(u"id_liste"), id_liste));
    for (rates->goTop(); !rates->eof(); rates->skip())
        rows.append({text(*rates, u"nid_val"), text(*rates, u"cid_val"), rates->value(u"jedinica").number(),
                     rates->value(u"stecaj").number()});
    rates->clearFilter();
    list_ = id_liste.isEmpty() ? RateList() : RateList({nid_val, cid_val}, rows);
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
