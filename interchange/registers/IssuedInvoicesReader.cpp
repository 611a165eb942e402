/*
 * Collects the input of IssuedInvoicesBook from three tables and puts the finished book into the
 * session's register cursor. read() scans the headers by the criteria and keeps their keys, loads
 * the exemptions into a map, fetches the items by those keys and hands everything to
 * IssuedInvoicesBook::build(). run() first sets the branch id from the open database, then reads
 * and fills the cursor. The first step that fails ends read() with no value and the table reader's
 * error text.
 */
#include "interchange/registers/IssuedInvoicesReader.h"

#include "framework/procs/TextUtil.h"
#include "interchange/RowFilters.h"
#include "interchange/TableReader.h"
#include "interchange/registers/RegisterCursor.h"
#include "platform/db/Database.h"

using framework::TextUtil;
using platform::Cursor;

namespace interchange {

bool IssuedInvoicesReader::createCursor(platform::DataSession& session, QString* error)
{
    return RegisterCursor::create(session, CursorAlias, IssuedInvoicesBook::columns(), error);
}

std::optional<QList<IssuedInvoiceRow>> IssuedInvoicesReader::read(platform::Database& db,
                                                                  const IssuedInvoicesBook::Criteria& criteria,
                                                                  QString* error)
{
    TableReader rd(db);
    Cursor* hdr = rd.open(QStringLiteral("faktura_z"));
    Cursor* itm = rd.open(QStringLiteral("faktura_s"));
    Cursor* osl = rd.open(QStringLiteral("osl_dav"));
    auto fail = [&]() -> std::optional<QList<IssuedInvoiceRow>> {
        if (error)
            *error = rd.error();
        return std::nullopt;
    };
    if (!hdr || !itm || !osl)
        return fail();
    const TableReader::Fields h(*hdr, {u"uq_id", u"item_id", u"oper_sign", u"ozn_dok", u"datum_dok", u"pozicija",
                                       u"id_kupca", u"tx_kupca", u"nid_val", u"kid_val"});
    // The same date and prefix tests as in Criteria::takes(), which build() applies again.
    // Loosening only one of the two would not bring more invoices into the book.
    QList<platform::RowFilter> conditions = {RowFilters::dateBetween(h[4], criteria.from, criteria.to),
                                             RowFilters::textPrefix(h[0], criteria.keyPrefix())};
    // An empty list means every kind, so the condition is left out in that case.
    if (!criteria.kinds().isEmpty())
        conditions.append(RowFilters::textIn(h[1], criteria.kinds()));
    QList<InvoiceHeaderRow> headers;
    QStringList keys;
    if (!rd.each(*hdr, RowFilters::all(conditions), [&](const platform::RowView& c) {
            // Filled by position, so the order must stay that of the InvoiceHeaderRow fields; most
            // are texts, and a swap among them would still compile.
            headers.append({c.value(h[0]).text(), c.value(h[1]).text(), int(c.value(h[2]).number().toInt64()),
                            c.value(h[3]).text(), c.value(h[4]).date(), c.value(h[5]).text(), c.value(h[6]).text(),
                            c.value(h[7]).text(), c.value(h[8]).text(), c.value(h[9]).text()});
            keys.append(c.value(h[0]).text());
        }))
        return fail();
    const TableReader::Fields o(*osl, {u"sifra", u"knjfaktpoz"});
    QHash<QString, int> positions;
    // The empty filter sets no condition, as the codes in use are not known until the items are
    // read.
    if (!rd.each(*osl, {}, [&](const platform::RowView& c) {
            const QString code = TextUtil::trimBlanks(c.value(o[0]).text());
            // The first row of a code wins and later duplicates are ignored. The codes are trimmed
            // here because build() looks them up trimmed.
            if (!positions.contains(code))
                positions.insert(code, int(c.value(o[1]).number().toInt64()));
        }))
        return fail();
    const TableReader::Fields s(*itm, {u"id_parent", u"iznbp", u"iznpor", u"iznos", u"por_stopa", u"id_porosl"});
    QList<InvoiceItemRow> items;
    // Only items of the headers kept above are asked for. Their order matters to build(), which
    // takes rate, exemption and position from the last item of an invoice.
    if (!rd.eachKey(*itm, s[0], QStringLiteral("id_parent"), keys, [&](const platform::RowView& c) {
            items.append({c.value(s[0]).text(), c.value(s[1]).number(), c.value(s[2]).number(), c.value(s[3]).number(),
                          c.value(s[4]).number(), c.value(s[5]).text()});
        }))
        return fail();
    return IssuedInvoicesBook::build(headers, items, positions, criteria);
}

bool IssuedInvoicesReader::run(platform::DataSession& session, IssuedInvoicesBook::Criteria criteria, QString* error)
{
    // Replaces any id the caller set; `criteria` is a by-value copy, so the caller's own stays
    // unchanged. A direct call of read() uses the id it is given.
    criteria.databaseId = TextUtil::trimBlanks(session.database().dbcId());
    const auto rows = read(session.database(), criteria, error);
    // Stops before the cursor is filled, with the error already set by read().
    if (!rows)
        return false;
    return RegisterCursor::fillRows(session, CursorAlias, *rows, error);
}

} // namespace interchange
