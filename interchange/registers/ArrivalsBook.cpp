/*
 * Turns shipment headers and their single shipments, given as plain lists, into the sorted lines
 * of the register. build() passes the headers through takes(), makes a row for each accepted one
 * and indexes it by trimmed key; the single shipments then find their row through that index and
 * add to its counters. The headers therefore have to be finished before the first single shipment
 * is looked at. ArrivalsReader filters its table by the same kinds() and direction(), so a change
 * there moves both the reading and the check here.
 */
#include "interchange/registers/ArrivalsBook.h"

#include "framework/procs/TextUtil.h"

#include <QHash>
#include <algorithm>

using framework::TextUtil;
using platform::FieldDef;
using platform::FieldType;

namespace interchange {

namespace {

// The last argument allows cutting, so the result has exactly `width` characters: "6789" at width
// 10 gets six blanks, and a longer text loses its end.
QString fixed(const QString& text, int width)
{
    return text.leftJustified(width, u' ', true);
}

// The delivery term raises at most one of exw, daf and ddu, and an unlisted term none. The
// forwarder prefix is tested apart from it, so a shipment with "EXW" and a forwarder starting
// "A300" raises both exw and avio.
void count(ArrivalsRow& row, const SingleShipmentRow& s)
{
    const QString term = TextUtil::trimBlanks(s.idParit);
    static const QStringList deliveredTerms = {QStringLiteral("CIF"), QStringLiteral("CIP"), QStringLiteral("CPT"),
                                               QStringLiteral("FCA"), QStringLiteral("DDP"), QStringLiteral("DDU")};
    if (term == QLatin1String("EXW"))
        ++row.exw;
    else if (term == QLatin1String("DAF"))
        ++row.daf;
    else if (deliveredTerms.contains(term))
        ++row.ddu;
    if (s.idInootpr.startsWith(QLatin1String("ZUQ")))
        ++row.zuq;
    if (s.idInootpr.startsWith(QLatin1String("A300")) || s.idInootpr.startsWith(QLatin1String("A301")))
        ++row.avio;
}

} // namespace

QList<FieldDef> ArrivalsBook::columns()
{
    // ArrivalsRow::values() follows this order by position, so a column added or moved here has to
    // change there too. The widths 10, 21 and 240 are those the row texts are fitted to.
    return {FieldDef::make(QStringLiteral("uq_id"), FieldType::Character, 10),
            FieldDef::make(QStringLiteral("datum_izrade"), FieldType::Date),
            FieldDef::make(QStringLiteral("pozicija"), FieldType::Character, 10),
            FieldDef::make(QStringLiteral("inosped_id"), FieldType::Character, 40),
            FieldDef::make(QStringLiteral("posiljatelj"), FieldType::Character, 240),
            FieldDef::make(QStringLiteral("napomena"), FieldType::Character, 240),
            FieldDef::make(QStringLiteral("registracija"), FieldType::Character, 21),
            FieldDef::make(QStringLiteral("ci_pr_kontbr"), FieldType::Character, 21),
            FieldDef::make(QStringLiteral("pristiglo_brutto"), FieldType::Numeric, 12, 2),
            FieldDef::make(QStringLiteral("sklbrutto"), FieldType::Numeric, 12, 2),
            FieldDef::make(QStringLiteral("pristiglo_koleta"), FieldType::Numeric, 6),
            FieldDef::make(QStringLiteral("pristiglo_posiljki"), FieldType::Numeric, 6),
            FieldDef::make(QStringLiteral("zuq"), FieldType::Numeric, 6),
            FieldDef::make(QStringLiteral("exw"), FieldType::Numeric, 6),
            FieldDef::make(QStringLiteral("daf"), FieldType::Numeric, 6),
            FieldDef::make(QStringLiteral("ddu"), FieldType::Numeric, 6),
            FieldDef::make(QStringLiteral("avio"), FieldType::Numeric, 6)};
}

QStringList ArrivalsBook::kinds()
{
    return {QStringLiteral("ZBPOS"), QStringLiteral("POJPOS")};
}

QString ArrivalsBook::direction()
{
    return QStringLiteral("ULAZ");
}

bool ArrivalsBook::takes(const ShipmentHeaderRow& h, const QDate& from, const QDate& to)
{
    // The validity test keeps out an undated header even when the start of the period is itself
    // invalid.
    return h.datumIzrade.isValid() && h.datumIzrade >= from && h.datumIzrade <= to &&
           kinds().contains(TextUtil::trimBlanks(h.itemId)) && TextUtil::trimBlanks(h.operId) == direction();
}

QString ArrivalsBook::position(const QString& pozicija)
{
    // "12-345-6789" has its dashes at 2 and 6, so the text from 7 on, "6789", is kept. "12-345"
    // has no second dash and stays whole. Later dashes are kept: "A-B-C-D" gives "C-D".
    const qsizetype first = pozicija.indexOf(u'-');
    const qsizetype second = first < 0 ? -1 : pozicija.indexOf(u'-', first + 1);
    return fixed(second < 0 ? pozicija : pozicija.mid(second + 1), 10);
}

QString ArrivalsBook::registration(const QString& truck, const QString& trailer)
{
    return fixed(TextUtil::trimBlanks(truck) + u'/' + TextUtil::trimBlanks(trailer), 21);
}

QList<ArrivalsRow> ArrivalsBook::build(const QList<ShipmentHeaderRow>& headers,
                                       const QList<SingleShipmentRow>& singles, const QDate& from, const QDate& to)
{
    QList<ArrivalsRow> rows;
    // Holds indexes into `rows`, not pointers, because appending can move the rows in memory.
    QHash<QString, qsizetype> byKey;
    for (const ShipmentHeaderRow& h : headers) {
        if (!takes(h, from, to))
            continue;
        ArrivalsRow row;
        row.uqId = h.uqId;
        row.datumIzrade = h.datumIzrade;
        row.pozicija = position(h.pozicija);
        row.inospedId = h.inospedId;
        row.posiljatelj = fixed(h.inospedTx, 240);
        row.registracija = registration(h.voziloRegbr, h.voziloRegbrPrik);
        row.ciPrKontbr = h.ciPrKontbr;
        // The figures are the header's own, not sums over its single shipments, which add only
        // counts and the note.
        row.pristigloBrutto = h.pristigloBrutto;
        row.sklbrutto = h.sklbrutto;
        row.pristigloKoleta = h.pristigloKoleta;
        row.pristigloPosiljki = h.pristigloPosiljki;
        // If two headers share a trimmed key, both rows stay, but the later one replaces the index
        // entry and gets the single shipments.
        byKey.insert(TextUtil::trimBlanks(h.uqId), rows.size());
        rows.append(row);
    }
    for (const SingleShipmentRow& s : singles) {
        const QString link = TextUtil::trimBlanks(s.uqIduzbpos);
        // A blank link is turned away before the lookup; otherwise it would attach to a header
        // whose own key is blank.
        const auto it = link.isEmpty() ? byKey.constEnd() : byKey.constFind(link);
        if (it == byKey.constEnd())
            continue;
        ArrivalsRow& row = rows[*it];
        // Overwritten by each single shipment in list order, so a later blank note replaces an
        // earlier filled one.
        row.napomena = fixed(s.napomena, 240);
        count(row, s);
    }
    // Sorting has to come last, since the indexes in `byKey` hold only for the order in which the
    // rows were appended. Positions compare as text, so "10" comes before "9".
    std::stable_sort(rows.begin(), rows.end(), [](const ArrivalsRow& a, const ArrivalsRow& b) {
        if (a.datumIzrade != b.datumIzrade)
            return a.datumIzrade < b.datumIzrade;
        if (a.pozicija != b.pozicija)
            return a.pozicija < b.pozicija;
        return a.uqId < b.uqId;
    });
    return rows;
}

} // namespace interchange
