/*
 * Copies one stored invoice into two cursors, header and items, for a print form to read. For a
 * known form, open() clears the cursors of an earlier print, reads the rows through work aliases,
 * adds the exchange rate where wanted and fills the cursors, the items sorted by itemOrder(). It
 * then leaves both cursors open or, on failure, neither, and selects the previous alias again if
 * that is still open. close() can be called whether or not the cursors exist.
 */
#include "invoices/InvoicePrintData.h"

#include "invoices/InvoiceRate.h"

#include "masterdata/NonVisualReader.h"
#include "platform/db/DataSession.h"

#include <algorithm>
#include <numeric>

namespace invoices {

using platform::Cursor;
using platform::DataSession;
using platform::Decimal;
using platform::FieldDef;
using platform::Record;
using platform::Value;

namespace {

const QString Header = QStringLiteral("zaglavlje");
const QString Items = QStringLiteral("stavke");
const QString WorkHeader = QStringLiteral("print_faktura_z");
const QString WorkItems = QStringLiteral("print_faktura_s");

// The stored rows of a table whose field holds the key, in stored order.
std::optional<std::pair<QList<FieldDef>, QList<Record>>> storedRows(DataSession& s, const QString& table,
                                                                      const QString& alias, const char* field,
                                                                      const QString& key)
{
    if (!s.use(table, alias))
        return std::nullopt;
    Cursor& c = *s.cursor(alias);
    c.setFilter(masterdata::NonVisualReader::keyEquals(c.def().fieldIndex(QString::fromLatin1(field)), key));
    QList<Record> rows;
    // A blank key gives no rows but still the field list, so the print cursor gets its columns
    // even then.
    if (!key.trimmed().isEmpty())
        for (c.goTop(); !c.eof(); c.skip())
            rows.append(c.scatter());
    auto out = std::make_pair(c.def().fields, rows);
    s.close(alias);
    return out;
}

// A failure part way leaves the new cursor open; open() then calls close() to remove it.
bool fill(DataSession& s, const QString& alias, const QList<FieldDef>& fields, const QList<Record>& rows)
{
    if (!s.createCursor(alias, fields))
        return false;
    Cursor& c = *s.cursor(alias);
    for (const Record& r : rows)
        if (!c.append() || !c.gather(r))
            return false;
    c.goTop();
    return true;
}

} // namespace

// Blanks around the id are ignored, but its letter case must match.
const InvoicePrintData::Form* InvoicePrintData::form(const QString& id)
{
    static const Form forms[] = {
        {"SPEDFAKT", false, false},     {"SPEDODO", false, false},     {"SDEVFAKT", true, true},
        {"SDEVFAKTAVIO", true, true},   {"SDEVFAKTBROD", true, true},  {"SPECDEVFAKT", true, false},
        {"AWBFAKT", false, false},      {"AWBDEVFAKT", false, false},  {"WWBDEVFAKT", false, false},
    };
    const QString k = id.trimmed();
    for (const Form& f : forms)
        if (k == QLatin1StringView(f.id))
            return &f;
    return nullptr;
}

// Returns row positions, not rows: the higher osl_stopa first, then id_porosl ascending, and equal
// rows keep their stored order. Rates 0, 25, 25 with ids X, B, A give 2, 1, 0.
QList<int> InvoicePrintData::itemOrder(const QList<Record>& items)
{
    QList<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int share = compare(items[a].get(u"osl_stopa").number(), items[b].get(u"osl_stopa").number());
        if (share != 0)
            return share > 0;
        return items[a].get(u"id_porosl").text().trimmed() < items[b].get(u"id_porosl").text().trimmed();
    });
    return order;
}

bool InvoicePrintData::open(DataSession& s, const QString& printId, const QString& headerId, QString* why,
                             bool hnbRate)
{
    const Form* f = form(printId);
    // An unknown form is no failure: the call succeeds and leaves cursors already open as they
    // were.
    if (!f)
        return true;
    close(s);
    const QString keep = s.selectedAlias();
    const auto restore = [&] {
        if (!keep.isEmpty() && s.isOpen(keep))
            s.select(keep);
    };
    auto header = storedRows(s, QStringLiteral("faktura_z"), WorkHeader, "uq_id", headerId);
    if (!header) {
        restore();
        return false;
    }
    if (f->hnbColumn && hnbRate) {
        // The column goes into the field list as well as the records, since fill() creates the
        // cursor from that list.
        header->first.append(FieldDef::make(QStringLiteral("hnbtecaj"), platform::FieldType::Numeric, 20, 12));
        for (Record& r : header->second) {
            const QString bank = QStringLiteral("HNB");
            const auto rate = InvoiceRate::of(s.database(), bank, r.get(u"datum_dok").date(), r.get(u"nid_val").text(),
                                              r.get(u"cid_val").text());
            // A form that prints the rate is refused without one; for the others 1 stands in.
            // Neither print cursor has been made yet, so there is nothing to close.
            if (!rate && f->printsHnbRate) {
                // The reason follows a colon, so its first letter becomes a small n; why may be
                // null.
                if (why)
                    *why = QStringLiteral("Ispis %1 preskočen: %2")
                               .arg(QString::fromLatin1(f->id),
                                    InvoiceRate::missing(r.get(u"cid_val").text(), bank, r.get(u"datum_dok").date())
                                        .replace(0, 1, u'n'));
                restore();
                return false;
            }
            r.set(u"hnbtecaj", rate.value_or(Decimal(1)));
        }
    }
    if (!fill(s, Header, header->first, header->second)) {
        close(s);
        restore();
        return false;
    }
    auto items = storedRows(s, QStringLiteral("faktura_s"), WorkItems, "id_parent", headerId);
    QList<Record> ordered;
    if (items)
        for (int i : itemOrder(items->second))
            ordered.append(items->second.at(i));
    // The header cursor is already filled here, so a failure with the items must remove it too.
    if (!items || !fill(s, Items, items->first, ordered)) {
        close(s);
        restore();
        return false;
    }
    restore();
    return true;
}

void InvoicePrintData::close(DataSession& s)
{
    for (const QString& alias : {Header, Items})
        if (s.isOpen(alias))
            s.close(alias);
}

} // namespace invoices
