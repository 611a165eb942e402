/*
 * Sorts row indexes rather than rows, by party and then exemption, and sums the lines in one pass
 * over that order. byParty depends on printOrder: grouping works only because a party's lines are
 * adjacent.
 */
#include "invoices/CalculationSheetPrint.h"

#include "framework/procs/TextUtil.h"

#include <algorithm>
#include <numeric>

namespace invoices {

using framework::TextUtil;
using platform::Record;
using platform::Value;

namespace {

// Trailing blanks are dropped so that padded and unpadded codes count as equal.
QString key(const Record& line, const char* field)
{
    return TextUtil::rtrimBlanks(line.get(QString::fromLatin1(field)).text());
}

} // namespace

QList<int> CalculationSheetPrint::printOrder(const QList<Record>& lines)
{
    QList<int> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps lines with equal keys as stored: parties "B", "A", "B " give the
    // indexes 1, 0, 2 when the exemptions are equal.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int party = key(lines[a], "id_stranke").compare(key(lines[b], "id_stranke"));
        if (party != 0)
            return party < 0;
        return key(lines[a], "id_porosl").compare(key(lines[b], "id_porosl")) < 0;
    });
    return order;
}

QList<CalculationSheetPrint::PartyTotals> CalculationSheetPrint::byParty(const QList<Record>& lines)
{
    QList<PartyTotals> out;
    for (int i : printOrder(lines)) {
        const Record& l = lines[i];
        const QString party = key(l, "id_stranke");
        // Comparing with the last group is enough, since the lines arrive sorted by party.
        if (out.isEmpty() || TextUtil::rtrimBlanks(out.last().id_stranke) != party) {
            PartyTotals t;
            t.id_stranke = l.get(u"id_stranke").text();
            out.append(t);
        }
        PartyTotals& t = out.last();
        if (t.tx_stranke.isEmpty())
            t.tx_stranke = l.get(u"tx_stranke").text();
        t.totals.add({l.get(u"iznbp_s").number(), l.get(u"iznpor").number(), l.get(u"iznos").number()});
    }
    return out;
}

Record CalculationSheetPrint::PartyTotals::record() const
{
    Record r = totals.record();
    r.add(QStringLiteral("id_stranke"), Value(id_stranke));
    r.add(QStringLiteral("tx_stranke"), Value(tx_stranke));
    return r;
}

} // namespace invoices
