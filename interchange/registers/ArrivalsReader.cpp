/*
 * Fetches the input of ArrivalsBook from the tables and puts the result into the session's
 * register cursor. read() scans the headers and collects their keys, fetches the single shipments
 * by those keys and leaves the joining to ArrivalsBook::build(). run() passes the rows on to the
 * cursor, under the alias that createCursor() uses. A failed step ends read() with no value and
 * the table reader's error text.
 */
#include "interchange/registers/ArrivalsReader.h"

#include "interchange/RowFilters.h"
#include "interchange/TableReader.h"
#include "interchange/registers/ArrivalsBook.h"
#include "interchange/registers/RegisterCursor.h"
#include "platform/db/Database.h"

using platform::Cursor;

namespace interchange {

bool ArrivalsReader::createCursor(platform::DataSession& session, QString* error)
{
    return RegisterCursor::create(session, CursorAlias, ArrivalsBook::columns(), error);
}

std::optional<QList<ArrivalsRow>> ArrivalsReader::read(platform::Database& db, const QDate& from, const QDate& to,
                                                       QString* error)
{
    TableReader rd(db);
    Cursor* zb = rd.open(QStringLiteral("zbpos_z"));
    Cursor* poj = rd.open(QStringLiteral("pojpos_z"));
    auto fail = [&]() -> std::optional<QList<ArrivalsRow>> {
        if (error)
            *error = rd.error();
        return std::nullopt;
    };
    if (!zb || !poj)
        return fail();
    // The order of the names sets the indexes used below: h[1] is the kind, h[2] the direction and
    // h[3] the date in the filter.
    const TableReader::Fields h(*zb, {u"uq_id", u"item_id", u"oper_id", u"datum_izrade", u"pozicija", u"inosped_id",
                                      u"inosped_tx", u"vozilo_regbr", u"vozilo_regbr_prik", u"ci_pr_kontbr",
                                      u"pristiglo_brutto", u"sklbrutto", u"pristiglo_koleta", u"pristiglo_posiljki"});
    QList<ShipmentHeaderRow> headers;
    QStringList keys;
    const auto headerFilter =
        RowFilters::all({RowFilters::textIn(h[1], ArrivalsBook::kinds()),
                         RowFilters::textIn(h[2], {ArrivalsBook::direction()}), RowFilters::dateBetween(h[3], from, to)});
    if (!rd.each(*zb, headerFilter, [&](const platform::RowView& c) {
            // The values go in by position, so their order must match ShipmentHeaderRow; two
            // swapped texts would still compile.
            headers.append({c.value(h[0]).text(), c.value(h[1]).text(), c.value(h[2]).text(), c.value(h[3]).date(),
                            c.value(h[4]).text(), c.value(h[5]).text(), c.value(h[6]).text(), c.value(h[7]).text(),
                            c.value(h[8]).text(), c.value(h[9]).text(), c.value(h[10]).number(),
                            c.value(h[11]).number(), c.value(h[12]).number(), c.value(h[13]).number()});
            // Keys are collected as stored, with any padding; build() trims both sides when it
            // joins.
            keys.append(c.value(h[0]).text());
        }))
        return fail();
    const TableReader::Fields s(*poj, {u"uq_iduzbpos", u"napomena", u"id_inootpr", u"id_parit"});
    QList<SingleShipmentRow> singles;
    if (!rd.eachKey(*poj, s[0], QStringLiteral("uq_iduzbpos"), keys, [&](const platform::RowView& c) {
            singles.append({c.value(s[0]).text(), c.value(s[1]).text(), c.value(s[2]).text(), c.value(s[3]).text()});
        }))
        return fail();
    // build() tests kind, direction and date again through takes(), so the filter above limits
    // what is read but does not alone decide what is listed.
    return ArrivalsBook::build(headers, singles, from, to);
}

bool ArrivalsReader::run(platform::DataSession& session, const QDate& from, const QDate& to, QString* error)
{
    const auto rows = read(session.database(), from, to, error);
    // A failed read returns before fillRows(), so no rows are put into the cursor; a period
    // without shipments is a success with an empty list.
    if (!rows)
        return false;
    return RegisterCursor::fillRows(session, CursorAlias, *rows, error);
}

} // namespace interchange
