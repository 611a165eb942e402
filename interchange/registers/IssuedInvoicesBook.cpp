/*
 * Builds the register of invoices from lists of headers and items and a map of exemption
 * positions. Criteria decides which headers count, and build() makes one row for each of them,
 * remembering its sign and its index by trimmed key. Each item that finds its header then adds its
 * signed amounts to the row, its base going into a single one of seven columns.
 * IssuedInvoicesReader uses kinds() and keyPrefix() for its table filter as well, so their meaning
 * has to stay the same in both places.
 */
#include "interchange/registers/IssuedInvoicesBook.h"

#include "framework/procs/TextUtil.h"

#include <algorithm>

using framework::TextUtil;
using platform::Decimal;
using platform::FieldDef;
using platform::FieldType;

namespace interchange {

QStringList IssuedInvoicesBook::Criteria::kinds() const
{
    QStringList k;
    if (air)
        k << QStringLiteral("AWBFAKT") << QStringLiteral("AWBDEVFAKT");
    if (other)
        k << QStringLiteral("SPEDFAKT") << QStringLiteral("SDEVFAKT");
    if (sea)
        k << QStringLiteral("WWBFAKT") << QStringLiteral("WWBDEVFAKT");
    return k;
}

QString IssuedInvoicesBook::Criteria::keyPrefix() const
{
    // Trimmed so that padding in the id is not sought inside the keys. An id of blanks only gives
    // an empty prefix, which each key passes, as if all branches had been asked for.
    return allBranches ? QString() : TextUtil::trimBlanks(databaseId);
}

bool IssuedInvoicesBook::Criteria::takes(const InvoiceHeaderRow& h) const
{
    // Both end days count. The validity test keeps out an undated invoice even when the start of
    // the period is invalid.
    if (!h.datumDok.isValid() || h.datumDok < from || h.datumDok > to)
        return false;
    if (!h.uqId.startsWith(keyPrefix()))
        return false;
    const QStringList k = kinds();
    // An empty list means that no box is ticked, which lets every kind through rather than none.
    return k.isEmpty() || k.contains(TextUtil::rtrimBlanks(h.itemId));
}

QList<FieldDef> IssuedInvoicesBook::columns()
{
    // The amount columns share one format, 16 wide with 2 decimals; the rate differs and is
    // written out below.
    auto amount = [](const char* name) {
        return FieldDef::make(QString::fromLatin1(name), FieldType::Numeric, 16, 2);
    };
    return {FieldDef::make(QStringLiteral("uq_id"), FieldType::Character, 10),
            FieldDef::make(QStringLiteral("datum_dok"), FieldType::Date),
            FieldDef::make(QStringLiteral("ozn_dok"), FieldType::Character, 20),
            FieldDef::make(QStringLiteral("pozicija"), FieldType::Character, 20),
            FieldDef::make(QStringLiteral("id_kupca"), FieldType::Character, 40),
            amount("iznos"),
            amount("nepodpdv"),
            amount("oslpdvizv"),
            amount("oslpdvost"),
            amount("oslpdvtuz"),
            amount("nijepdvel"),
            amount("stopanula"),
            amount("osnovica"),
            amount("iznpor"),
            FieldDef::make(QStringLiteral("por_stopa"), FieldType::Numeric, 6, 2),
            FieldDef::make(QStringLiteral("id_porosl"), FieldType::Character, 10),
            FieldDef::make(QStringLiteral("knjfaktpoz"), FieldType::Numeric, 2),
            FieldDef::make(QStringLiteral("kupac"), FieldType::Character, 240),
            FieldDef::make(QStringLiteral("nid_val"), FieldType::Character, 3),
            FieldDef::make(QStringLiteral("kid_val"), FieldType::Character, 10),
            FieldDef::make(QStringLiteral("period_od"), FieldType::Date),
            FieldDef::make(QStringLiteral("period_do"), FieldType::Date)};
}

QList<IssuedInvoiceRow> IssuedInvoicesBook::build(const QList<InvoiceHeaderRow>& headers,
                                                  const QList<InvoiceItemRow>& items,
                                                  const QHash<QString, int>& bookPositions, const Criteria& criteria)
{
    QList<IssuedInvoiceRow> rows;
    // Runs parallel to `rows`: signs[i] belongs to rows[i], so both are appended together, and
    // neither may be sorted before the items are done.
    QList<int> signs;
    QHash<QString, qsizetype> byKey;
    for (const InvoiceHeaderRow& h : headers) {
        if (!criteria.takes(h))
            continue;
        IssuedInvoiceRow row;
        row.uqId = h.uqId;
        row.datumDok = h.datumDok;
        row.oznDok = h.oznDok;
        row.pozicija = h.pozicija;
        row.idKupca = h.idKupca;
        row.kupac = h.txKupca.leftJustified(240, u' ', true);
        row.nidVal = h.nidVal;
        row.kidVal = h.kidVal;
        row.periodOd = criteria.from;
        row.periodDo = criteria.to;
        // With two headers of the same trimmed key, the later one takes the entry and so all the
        // items; the earlier row stays with zero amounts.
        byKey.insert(TextUtil::trimBlanks(h.uqId), rows.size());
        rows.append(row);
        // Only the sign of the stored number is used: -5 becomes -1, while 0 counts as 1.
        signs.append(h.operSign < 0 ? -1 : 1);
    }
    for (const InvoiceItemRow& item : items) {
        const QString link = TextUtil::trimBlanks(item.idParent);
        // A blank link is skipped before the lookup, so it can't attach to a header with a blank
        // key.
        const auto it = link.isEmpty() ? byKey.constEnd() : byKey.constFind(link);
        if (it == byKey.constEnd())
            continue;
        IssuedInvoiceRow& row = rows[*it];
        const Decimal sign(signs[*it]);
        const QString code = TextUtil::trimBlanks(item.idPorosl);
        const auto pos = code.isEmpty() ? bookPositions.constEnd() : bookPositions.constFind(code);
        // 0 stands for no exemption code or a code absent from the map, and sends the base to the
        // split by rate.
        const int position = pos == bookPositions.constEnd() ? 0 : *pos;
        // For a credit note item with base 100, tax 25, total 125, rate 25 and no exemption, the
        // row gets iznos -125, iznpor -25 and osnovica -100. With an exemption at position 2, the
        // -100 goes to oslpdvizv instead.
        const Decimal base = item.iznbp * sign;
        row.iznos += item.iznos * sign;
        row.iznpor += item.iznpor * sign;
        // A position from 1 to 5 decides alone, whatever the item's rate. Any other number, such
        // as 7, falls to the default but is still stored in knjfaktpoz below.
        switch (position) {
        case 1:
            row.nepodpdv += base;
            break;
        case 2:
            row.oslpdvizv += base;
            break;
        case 3:
            row.oslpdvost += base;
            break;
        case 4:
            row.oslpdvtuz += base;
            break;
        case 5:
            row.nijepdvel += base;
            break;
        default:
            // no exemption, one without a row or a row without position: by the rate
            if (item.porStopa.isZero())
                row.stopanula += base;
            else
                row.osnovica += base;
        }
        // These three are replaced by each item, not summed, so on an invoice with mixed rates
        // they describe the last item in list order and not the whole row.
        row.porStopa = item.porStopa;
        row.idPorosl = item.idPorosl;
        row.knjfaktpoz = position;
    }
    // Has to follow the item loop, because `byKey` and `signs` go by the order of appending.
    // Currency comes first, which keeps the invoices of one currency together.
    std::stable_sort(rows.begin(), rows.end(), [](const IssuedInvoiceRow& a, const IssuedInvoiceRow& b) {
        if (a.nidVal != b.nidVal)
            return a.nidVal < b.nidVal;
        if (a.datumDok != b.datumDok)
            return a.datumDok < b.datumDok;
        if (a.oznDok != b.oznDok)
            return a.oznDok < b.oznDok;
        return a.uqId < b.uqId;
    });
    return rows;
}

} // namespace interchange
