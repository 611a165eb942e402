/*
 * Builds six fixed invoice documents from shipment rows and stages them as header and item rows,
 * which one commit at the end writes together. A document whose uq_id is in the set read at the
 * start is skipped. For the five invoices a header record gets currency, sign and terms, the
 * shipment is copied into it, its charge lines become items and the totals go back into the
 * header. The credit note is cut from the kuna invoice's rows kept in memory, so that invoice has
 * to be built first. A failure before the commit returns -1.
 */
#include "app/demo/DemoTakenOver.h"

#include "app/demo/DemoInvoices.h"

#include "framework/procs/TextUtil.h"
#include "invoices/ChargeLineTransfer.h"
#include "invoices/DueDateRules.h"
#include "invoices/InvoiceRate.h"
#include "invoices/InvoiceVariant.h"
#include "invoices/PickedShipmentCopy.h"
#include "invoices/ProviderCodes.h"
#include "invoices/RuleBoxes.h"
#include "masterdata/DPPosiljka.h"
#include "platform/db/DataSession.h"
#include "shipments/PartnerNad.h"


using invoices::ChargeLineTransfer;
using platform::Cursor;
using platform::Decimal;
using platform::Record;
using platform::Value;

namespace {

// The boxes of a header that is being made: every box a field of the record.
class HeaderRecord : public invoices::RuleBoxes {
public:
    // Holds a reference, not a copy: the record must outlive this object, and what a copy rule
    // sets is in the caller's record at once.
    explicit HeaderRecord(Record& r) : r_(r) {}
    Value value(const QString& name) const override { return r_.get(name); }
    // No box has input waiting, so a rule that asks can take the record's values as settled.
    bool pending(const QString&) const override { return false; }
    void set(const QString& box, const Value& v) override { r_.set(box, v); }
    void write(const QString& field, const Value& v) override { r_.set(field, v); }
    // There is no form behind the record, so enabling a box and showing a message do nothing.
    void enable(const QString&, bool) override {}
    void tell(const QString&) override {}

private:
    Record& r_;
};

// Keys go through here before they are compared or looked up, so a padded key still matches and a
// field of blanks counts as empty.
QString trimmed(const Value& v)
{
    return framework::TextUtil::trimBlanks(v.text());
}

// The shipment of the mark as the kuna invoice's lookup hands it over: its row.
Record shipmentRow(platform::DataSession& s, const QString& mark)
{
    // The table is opened by the first call and stays open in the session for the later ones.
    if (!s.isOpen(u"pojpos_z"))
        s.use(QStringLiteral("pojpos_z"), QStringLiteral("pojpos_z"));
    Cursor& c = *s.cursor(u"pojpos_z");
    // Walks from the top and returns the first row whose trimmed key equals the mark, so the mark
    // itself must come without padding.
    for (c.goTop(); !c.eof(); c.skip())
        if (trimmed(c.value(u"id_pojpos")) == mark)
            return c.scatter();
    // An unknown mark gives an empty record, not an error.
    return {};
}

// The uqId is both the key that tells whether the document exists and the parent key of its items;
// kind goes into item_id and also selects the invoice variant. The texts are read as Latin-1, so
// they must stay within it.
struct Document {
    const char* uqId;
    const char* kind;
    const char* number;
    QDate date;
};

} // namespace

// The documents are handled one after another in one session. Three lambdas do the work: header
// makes the bare record, takeOver fills it and returns the rows with the header first, and store
// appends them to the cursors.
int DemoTakenOver::apply(platform::Database& db, QString* error)
{
    platform::DataSession s(db);
    QSet<QString> there;
    if (!DemoInvoices::openTables(s, &there, error))
        return -1;
    Cursor& headers = *s.cursor(u"faktura_z");
    Cursor& items = *s.cursor(u"faktura_s");
    shipments::PartnerNad partners(db);
    invoices::ProviderCodes codes(db);
    int added = 0;

    // a header picked from a shipment and its lines taken over at the save
    const auto takeOver = [&](const Document& d, Record h, const Record& shipment, const invoices::PickedShipmentCopy& copy,
                              const QString& mark, bool foreign) -> std::optional<QList<Record>> {
        // h is this lambda's own copy, so the caller's header stays as it was and the filled one
        // is returned as the first row.
        HeaderRecord boxes(h);
        copy.apply(shipment, boxes);
        // The text field's name is made from the key's: "id_uvoz" without its first three
        // characters is "uvoz", which gives "tx_uvoz".
        for (const char* party : {"id_uvoz", "id_koris", "id_posilj"})
            h.set(QStringLiteral("tx_") + QString::fromLatin1(party).mid(3),
                  Value(partners.of(trimmed(h.get(QString::fromLatin1(party)))).nad));
        // This has to follow the loop above, because it copies the finished tx_uvoz along with the
        // key.
        if (trimmed(h.get(u"id_koris")).isEmpty()) {
            h.set(u"id_koris", h.get(u"id_uvoz"));
            h.set(u"tx_koris", h.get(u"tx_uvoz"));
        }
        // Set after the copy, so the mark stands in both fields whatever the copy put there.
        h.set(u"id_pojpos", Value(mark));
        h.set(u"pozicija", Value(mark));
        const ChargeLineTransfer::Picked p = ChargeLineTransfer::pick(shipment, mark, QString::fromLatin1(d.uqId), false, {});
        const QString customer = p.customer.value_or(QString());
        h.set(u"id_kupca", Value(customer));
        h.set(u"tx_kupca", Value(partners.of(trimmed(Value(customer))).nad));
        const invoices::InvoiceVariant* variant = invoices::InvoiceVariant::find(QString::fromLatin1(d.kind));
        // A kind with no variant is treated like one that has a cost centre; the same default
        // gives its items the domestic text below.
        if (!variant || variant->costCentre)
            h.set(u"costcenter_id", Value(p.costCentre));
        // A pick without pending lines still goes on, with an empty list under the document's own
        // key.
        ChargeLineTransfer::Pending lines = p.pending.value_or(ChargeLineTransfer::Pending{QString::fromLatin1(d.uqId), {}});
        if (foreign) {
            // The rate is looked up by bank, document date and both currency codes, so header must
            // have filled these fields before. Without a rate the document is given up, and with
            // it the whole run.
            const auto rate = invoices::InvoiceRate::of(db, h.get(u"id_banke").text(), d.date, h.get(u"nid_val").text(),
                                                        h.get(u"cid_val").text());
            if (!rate) {
                *error = invoices::InvoiceRate::missing(h.get(u"cid_val").text(), h.get(u"id_banke").text(), d.date);
                return std::nullopt;
            }
            h.set(u"tecaj", Value(*rate));
            // Each line is divided and rounded on its own before the take-over, which therefore
            // works on the converted amounts: at a rate of 7.5, a charge of 750.00 becomes 100.00.
            for (ChargeLineTransfer::Line& l : lines.lines)
                l.charge.iznbp = (l.charge.iznbp / *rate).round(2);
        }
        const ChargeLineTransfer::TakenOver t = ChargeLineTransfer::takeOver(
            lines, customer, codes, {h.get(u"lang_id").text(), true}, invoices::InvoiceTotals());
        const Record totals = t.totals.record();
        // The totals are copied by field name, so they replace fields of the same name that the
        // shipment's copy may have set.
        for (int i = 0; i < totals.size(); ++i)
            h.set(totals.names()[i], totals.values()[i]);
        QList<Record> rows{h};
        for (const ChargeLineTransfer::Item& it : t.items)
            rows << it.record(!variant || variant->domesticText);
        return rows;
    };
    // The sign is 1 for the invoices and -1 for the credit note. The fields takeOver reads for the
    // exchange rate are all added here.
    const auto header = [&](const Document& d, int sign, int term, const char* cid, const char* nid, const char* kid) {
        Record h;
        h.add(QStringLiteral("cid_val"), QString::fromLatin1(cid));
        h.add(QStringLiteral("nid_val"), QString::fromLatin1(nid));
        h.add(QStringLiteral("kid_val"), QString::fromLatin1(kid));
        h.add(QStringLiteral("uq_id"), QString::fromLatin1(d.uqId));
        h.add(QStringLiteral("item_id"), QString::fromLatin1(d.kind));
        h.add(QStringLiteral("oper_id"), QString());
        h.add(QStringLiteral("oper_sign"), sign);
        h.add(QStringLiteral("ozn_dok"), QString::fromLatin1(d.number));
        h.add(QStringLiteral("datum_dok"), d.date);
        h.add(QStringLiteral("datum_dvo"), d.date);
        // A term of 0 leaves out the term, the due date and the issuer, as for the credit note and
        // the sea invoice.
        if (term > 0) {
            h.add(QStringLiteral("rok_plac"), term);
            h.add(QStringLiteral("datum_val"), invoices::DueDateRules::dueDate(d.date, Decimal(term)));
            h.add(QStringLiteral("issuerrep"), QStringLiteral("Referent (demo)"));
        }
        // The bank's key is part of the rate lookup for the euro documents.
        h.add(QStringLiteral("id_banke"), QStringLiteral("HNB"));
        return h;
    };
    // Expects the header as the first row and the items after it. The first row that can't be
    // gathered stops the work with its error, and the callers then return without committing.
    const auto store = [&](const QList<Record>& rows) {
        headers.append();
        if (!headers.gather(rows.first())) {
            *error = headers.lastError().message;
            return false;
        }
        for (qsizetype i = 1; i < rows.size(); ++i) {
            items.append();
            if (!items.gather(rows[i])) {
                *error = items.lastError().message;
                return false;
            }
        }
        // Header and items both count: an invoice with three items adds 4.
        added += int(rows.size());
        return true;
    };

    const Document kuna{"DEMOFA0011", "SPEDFAKT", "DEMO-11/2023", QDate(2023, 1, 5)};
    const Document euro{"DEMOFA0012", "SDEVFAKT", "DEMO-D1/2023", QDate(2023, 1, 6)};
    const Document credit{"DEMOFA0013", "SPEDODO", "DEMO-O1/2023", QDate(2023, 1, 9)};
    // Stays empty when the kuna invoice was there already; the credit note is then not made
    // either.
    std::optional<QList<Record>> first;
    if (!there.contains(QString::fromLatin1(kuna.uqId))) {
        Record h = header(kuna, 1, 10, "HRK", "191", "kn");
        h.add(QStringLiteral("fispaycode"), QStringLiteral("T"));
        const QString mark = QStringLiteral("ALPE-23-0001");
        first = takeOver(kuna, h, shipmentRow(s, mark), invoices::PickedShipmentCopy::invoice(), mark, false);
        if (!first || !store(*first))
            return -1;
    }
    if (!there.contains(QString::fromLatin1(euro.uqId))) {
        Record h = header(euro, 1, 30, "EUR", "978", "EUR");
        h.add(QStringLiteral("lang_id"), QStringLiteral("826"));
        const QString mark = QStringLiteral("OTP-23-0001");
        masterdata::DPPosiljka provider(db);
        // The mark has to be set before the object is taken, as it selects the shipment that
        // UzmiObjekt returns.
        provider.PostaviAktivniZapis(mark);
        const Record shipment = provider.UzmiObjekt();
        const auto rows = takeOver(euro, h, shipment, invoices::PickedShipmentCopy::foreignDispatched(), mark, true);
        if (!rows || !store(*rows))
            return -1;
    }
    if (first && !there.contains(QString::fromLatin1(credit.uqId))) {
        // one item of the kuna invoice credited
        Record h = header(credit, -1, 0, "HRK", "191", "kn");
        // Party, goods and position fields are taken from the finished kuna header, so the credit
        // note carries the same keys and texts without a second lookup.
        for (const char* f : {"id_kupca", "tx_kupca", "id_uvoz", "tx_uvoz", "id_koris", "tx_koris", "id_posilj",
                              "tx_posilj", "pozicija", "brutto", "opirobe", "fakvripos"})
            h.set(QString::fromLatin1(f), first->first().get(QString::fromLatin1(f)));
        h.set(u"vez_ozn_dok", Value(QString::fromLatin1(kuna.number)));
        QList<Record> rows{h};
        if (first->size() > 1) {
            // A copy of the first item, as row 0 is the header. Its parent key must be changed, or
            // it would point to the kuna invoice.
            Record item = first->at(1);
            item.set(u"id_parent", Value(QString::fromLatin1(credit.uqId)));
            rows << item;
            // With a single item the totals are that item's amounts; iznos serves for both
            // uk_iznfak and uk_iznpla. The amounts keep their sign, and only oper_sign marks the
            // credit.
            for (const auto& [total, amount] : {std::pair{u"uk_iznbp", u"iznbp"}, {u"uk_iznpor", u"iznpor"},
                                                {u"uk_iznfak", u"iznos"}, {u"uk_iznpla", u"iznos"}})
                rows.first().set(QStringView(total), item.get(QStringView(amount)));
        }
        if (!store(rows))
            return -1;
    }
    // the demo air import in kuna, the demo air export in euros
    const Document airKuna{"DEMOFA0014", "AWBFAKT", "DEMO-A1/2023", QDate(2023, 1, 11)};
    const Document airEuro{"DEMOFA0015", "AWBDEVFAKT", "DEMO-AD1/2023", QDate(2023, 1, 12)};
    if (!there.contains(QString::fromLatin1(airKuna.uqId))) {
        Record h = header(airKuna, 1, 10, "HRK", "191", "kn");
        h.add(QStringLiteral("fispaycode"), QStringLiteral("T"));
        const QString mark = QStringLiteral("ALP-23-00001-I");
        const auto rows =
            takeOver(airKuna, h, shipmentRow(s, mark), invoices::PickedShipmentCopy::waybill(false), mark, false);
        if (!rows || !store(*rows))
            return -1;
    }
    if (!there.contains(QString::fromLatin1(airEuro.uqId))) {
        Record h = header(airEuro, 1, 30, "EUR", "978", "EUR");
        h.add(QStringLiteral("lang_id"), QStringLiteral("826"));
        const QString mark = QStringLiteral("ALP-23-00002-E");
        const auto rows =
            takeOver(airEuro, h, shipmentRow(s, mark), invoices::PickedShipmentCopy::waybill(true), mark, true);
        if (!rows || !store(*rows))
            return -1;
    }
    // the demo sea shipment in euros
    const Document seaEuro{"DEMOFA0016", "WWBDEVFAKT", "DEMO-WD1/2023", QDate(2023, 1, 13)};
    if (!there.contains(QString::fromLatin1(seaEuro.uqId))) {
        // No term is given, yet the amounts are still converted, since the last argument of
        // takeOver below is true.
        Record h = header(seaEuro, 1, 0, "EUR", "978", "EUR");
        const QString mark = QStringLiteral("7-23-0001");
        const auto rows =
            takeOver(seaEuro, h, shipmentRow(s, mark), invoices::PickedShipmentCopy::waybill(false), mark, true);
        if (!rows || !store(*rows))
            return -1;
    }
    // Nothing was staged, so the commit is left out and a repeated run reports 0.
    if (added == 0)
        return 0;
    return DemoInvoices::commitTables(s, error) ? added : -1;
}
