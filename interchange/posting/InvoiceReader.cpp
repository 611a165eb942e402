/*
 * Joins the rows of six tables into full invoice records in memory. The numbers that KeyTexts
 * gives to the keys tie the steps together: number n is the same invoice in the wanted list, in
 * the key set and in the vector of headers, so a row finds its record by index. The headers come
 * first, since a line is kept only where its header was found. The code lists must be loaded
 * before the lines, which resolve their exemption and service as they are read. Customers and
 * rates are filled in last, and a table that cannot be read ends the call without a result.
 */
#include "interchange/posting/InvoiceReader.h"

#include "framework/procs/TextUtil.h"
#include "interchange/KeyTexts.h"
#include "interchange/RowFilters.h"
#include "interchange/TableReader.h"
#include "interchange/documents/DocumentKinds.h"
#include "masterdata/cambiovalute.h"
#include "platform/db/DataSession.h"

#include <QHash>
#include <vector>

using framework::TextUtil;
using platform::Cursor;

namespace interchange {

namespace {

using Fields = TableReader::Fields;

// Takes the text from the value the row can point to, and asks the row for the value itself only
// when peek gives no pointer.
QString text(const platform::RowView& r, int field)
{
    if (const platform::Value* v = r.peek(field))
        return v->text();
    return r.value(field).text();
}

} // namespace

std::optional<InvoiceReader::Result> InvoiceReader::read(platform::Database& db,
                                                         const QList<SelectedDocument>& documents, QString* error)
{
    // Lets each failing step leave in one statement: the reason goes out if the caller gave a
    // place for it, and the empty optional is the result.
    auto fail = [&](const QString& why) -> std::optional<Result> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QList<SelectedDocument> wanted; // by the numbers of their keys
    KeyTexts keys;
    for (const SelectedDocument& d : documents) {
        const DocumentKind* kind = DocumentKinds::find(d.docTypeId);
        // The key is added last, after the other tests, so that an unticked row or a shipment
        // takes no number. The number equals the size of the list only for a new key: for A, B, A
        // the numbers are 0, 1, 0, and the third is compared with 2 and dropped. This keeps
        // wanted[n] and key n the same document.
        if (d.selected && kind && kind->isInvoice() && keys.add(TextUtil::trimBlanks(QStringView(d.uqId))) == wanted.size())
            wanted.append(d);
    }
    Result r;
    TableReader rd(db);
    Cursor* hdr = rd.open(QStringLiteral("faktura_z"));
    Cursor* itm = rd.open(QStringLiteral("faktura_s"));
    Cursor* partners = rd.open(QStringLiteral("imenik"));
    Cursor* services = rd.open(QStringLiteral("usluge"));
    Cursor* exemptions = rd.open(QStringLiteral("osl_dav"));
    Cursor* schemes = rd.open(QStringLiteral("sch_knj"));
    if (!hdr || !itm || !partners || !services || !exemptions || !schemes)
        return fail(rd.error());

    // the header of each key, the first stored
    std::vector<std::optional<InvoiceRecord>> read(size_t(keys.size()));
    const Fields h(*hdr, {u"uq_id", u"item_id", u"ozn_dok", u"datum_dok", u"datum_dvo", u"datum_val", u"rok_plac",
                          u"nid_val", u"cid_val", u"id_kupca", u"pozicija", u"costcenter_id"});
    if (!rd.readOnly(*hdr, h))
        return fail(rd.error());
    const bool headersRead = rd.eachKey(*hdr, h[0], QStringLiteral("uq_id"), keys, [&](const platform::RowView& c, qsizetype n) {
        // A later row with the same key must not overwrite the record already filled.
        if (read[size_t(n)])
            return;
        InvoiceRecord& inv = read[size_t(n)].emplace();
        inv.uqId = text(c, h[0]);
        inv.kind = text(c, h[1]);
        inv.oznDok = text(c, h[2]);
        inv.datumDok = c.value(h[3]).date();
        inv.datumDvo = c.value(h[4]).date();
        inv.datumVal = c.value(h[5]).date();
        inv.rokPlac = int(c.value(h[6]).number().toInt64());
        inv.nidVal = text(c, h[7]);
        inv.cidVal = text(c, h[8]);
        inv.idKupca = text(c, h[9]);
        inv.pozicija = text(c, h[10]);
        inv.costcenterId = text(c, h[11]);
    });
    if (!headersRead)
        return fail(rd.error());

    // the code lists, once
    KeyTexts exemptionCodes;
    QList<int> positions; // of each exemption, the first stored row's
    const Fields o(*exemptions, {u"sifra", u"knjfaktpoz"});
    if (!rd.readOnly(*exemptions, o) || !rd.each(*exemptions, {}, [&](const platform::RowView& c) {
            // The same test as for the invoice keys: a code seen before gets its old number, which
            // is below the size of the list, so its row is passed over and positions[n] stays the
            // position of code n.
            if (exemptionCodes.add(TextUtil::trimBlanks(QStringView(text(c, o[0])))) == positions.size())
                positions.append(int(c.value(o[1]).number().toInt64()));
        }))
        return fail(rd.error());
    KeyTexts serviceCodes;
    QStringList serviceSchemes; // of each service, the first stored row's
    const Fields u(*services, {u"sifra", u"sch_knj"});
    if (!rd.readOnly(*services, u) || !rd.each(*services, {}, [&](const platform::RowView& c) {
            if (serviceCodes.add(TextUtil::trimBlanks(QStringView(text(c, u[0])))) == serviceSchemes.size())
                serviceSchemes.append(text(c, u[1]));
        }))
        return fail(rd.error());
    KeyTexts customerKeys;
    std::vector<CustomerRecord> customers; // the first stored row of each
    const Fields p(*partners, {u"skr_naziv", u"naziv", u"por_br", u"oib", u"sif_drzave", u"sjedpb", u"sjedadr",
                               u"sjedmje", u"tel_1", u"tel_2", u"fax_1", u"dostadr", u"zirorn", u"pelucode"});
    if (!rd.readOnly(*partners, p) || !rd.each(*partners, {}, [&](const platform::RowView& c) {
            if (customerKeys.add(TextUtil::trimBlanks(QStringView(text(c, p[0])))) != qsizetype(customers.size()))
                return;
            // trimmed once here, not again for each of the partner's invoices
            auto t = [&](int i) { return TextUtil::trimBlanks(text(c, p[i])); };
            // Filled by place, so the field list above must keep the order of the members of
            // CustomerRecord; a column inserted in one only would shift all the values after it.
            customers.push_back({t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9), t(10), t(11), t(12),
                                 t(13)});
        }))
        return fail(rd.error());
    QList<PostingSchemeRow> schemeRows;
    const Fields s(*schemes, {u"id_scheme", u"izn_tip1", u"izn_tip2", u"izn_tip3", u"izn_konto1", u"izn_konto2",
                              u"izn_konto3", u"izn_dp1", u"izn_dp2", u"izn_dp3"});
    if (!rd.readOnly(*schemes, s) || !rd.each(*schemes, {}, [&](const platform::RowView& c) {
            // The nine columns are regrouped by threes, the types, the accounts and the izn_dp
            // values, so that index i in each group belongs to the same slot of the scheme.
            schemeRows.append({text(c, s[0]),
                               {text(c, s[1]), text(c, s[2]), text(c, s[3])},
                               {text(c, s[4]), text(c, s[5]), text(c, s[6])},
                               {text(c, s[7]), text(c, s[8]), text(c, s[9])}});
        }))
        return fail(rd.error());
    r.slots = PostingSlots(schemeRows);

    // the lines by their header, each header's in stored order
    const Fields l(*itm, {u"id_parent", u"sifra", u"tekst", u"iznbp", u"iznpor", u"iznos", u"por_stopa",
                          u"id_porosl", u"sch_knj"});
    if (!rd.readOnly(*itm, l))
        return fail(rd.error());
    const bool linesRead = rd.eachKey(*itm, l[0], QStringLiteral("id_parent"), keys, [&](const platform::RowView& c, qsizetype n) {
        // A line whose header is gone has no record to go to; its invoice is reported as missing
        // further down.
        if (!read[size_t(n)])
            return;
        InvoiceLine line;
        line.sifra = text(c, l[1]);
        line.tekst = text(c, l[2]);
        line.iznbp = c.value(l[3]).number();
        line.iznpor = c.value(l[4]).number();
        line.iznos = c.value(l[5]).number();
        line.porStopa = c.value(l[6]).number();
        line.idPorosl = text(c, l[7]);
        line.schKnj = text(c, l[8]);
        // The view points into the line's own text, which stays in place until the lookup is done.
        const QStringView code = TextUtil::trimBlanks(QStringView(line.idPorosl));
        // A blank code is not looked up, so a row of the exemptions with a blank code cannot give
        // a position to a line without an exemption. An unknown code likewise ends as position 0.
        const qsizetype exemption = code.isEmpty() ? -1 : exemptionCodes.find(code);
        line.bookPosition = exemption < 0 ? 0 : positions[exemption];
        const qsizetype service = serviceCodes.find(TextUtil::trimBlanks(QStringView(line.sifra)));
        // Left unset when no service has the code, which keeps that case apart from a service
        // whose scheme is empty.
        if (service >= 0)
            line.serviceSchKnj = serviceSchemes[service];
        read[size_t(n)]->lines.append(std::move(line));
    });
    if (!linesRead)
        return fail(rd.error());

    // the rate of each foreign currency on the list of its date, the lists read at once
    QList<QDate> foreignDates;
    // The dates of all foreign invoices have to be gathered before the lists are fetched, which is
    // why the rates are set in a second loop. The customer is copied into each invoice, as several
    // may share one.
    for (std::optional<InvoiceRecord>& header : read) {
        if (!header)
            continue;
        InvoiceRecord& inv = *header;
        const qsizetype customer = customerKeys.find(TextUtil::trimBlanks(QStringView(inv.idKupca)));
        if (customer >= 0)
            inv.customer = customers[size_t(customer)];
        if (!inv.isKuna())
            foreignDates.append(inv.datumDok);
    }
    masterdata::cambiovalute converter(db);
    converter.id_banke = RateBank;
    const QHash<QDate, masterdata::RateList> lists = converter.activelists(foreignDates);
    for (std::optional<InvoiceRecord>& header : read) {
        if (!header || header->isKuna())
            continue;
        InvoiceRecord& inv = *header;
        const auto list = lists.constFind(inv.datumDok);
        // Without a list, or with a list that lacks the currency, hnbRate stays empty and
        // lacksRate() reports it; no error is raised here.
        if (list == lists.cend())
            continue;
        // Number and code of the currency are both trimmed, as the header holds them as stored.
        if (const auto rate = list->findrate({TextUtil::trimBlanks(inv.nidVal), TextUtil::trimBlanks(inv.cidVal)}))
            inv.hnbRate = rate->perUnit();
    }

    r.invoices.reserve(wanted.size());
    for (qsizetype n = 0; n < wanted.size(); ++n) {
        const SelectedDocument& d = wanted[n];
        // An invoice without a header row does not fail the read; it is handed back in the list of
        // missing ones for the caller to deal with.
        if (!read[size_t(n)]) {
            r.missing.append(d);
            continue;
        }
        r.invoices.append(std::move(*read[size_t(n)]));
        // The kind offered by the export list is kept beside the stored one, which is already in
        // the record. It is set after the move, on the record in its final place.
        r.invoices.last().docTypeId = d.docTypeId;
    }
    return r;
}

} // namespace interchange
