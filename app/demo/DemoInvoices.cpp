/*
 * Creates the demo invoices by pricing and taxing their items from the code lists and the
 * contract, much as a user would get them from stored data. For each invoice, apply first fills a
 * header record, which the contract pricing reads, then appends the items and sums them, and last
 * adds the totals and appends the header. openTables must come first, since it opens and buffers
 * both tables and collects the ids already stored. commitTables then saves the rows of all new
 * invoices in one transaction.
 */
#include "app/demo/DemoInvoices.h"

#include "app/demo/DemoRows.h"
#include "invoices/ContractLineContext.h"
#include "invoices/DueDateRules.h"
#include "invoices/InvoiceTotals.h"
#include "invoices/ItemAmounts.h"
#include "masterdata/TaxRule.h"
#include "platform/db/DataSession.h"
#include "shipments/PartnerNad.h"

#include <QSet>

using platform::Cursor;
using platform::Decimal;
using platform::Record;
using platform::Value;

namespace {

const auto trimmed = &DemoRows::trimmed;
const auto codeRow = &DemoRows::codeRow;

// Price and quantity go together: when a price is given, the quantity is parsed too and must not
// be null. With both null, the contract or the service supplies the amount.
struct DemoItem {
    const char* service;
    const char* price;      // with a quantity, else the contract's price, else the service's amount
    const char* quantity;
};

// The uqId becomes the header's uq_id and the id_parent of its items. The gross text goes into
// brutto, the position into both id_pojpos and pozicija, and posted into accounted.
struct DemoInvoice {
    const char* uqId;
    const char* number;
    QDate date;
    const char* gross;
    const char* position;
    bool posted;
    QList<DemoItem> items;
};

const QList<DemoInvoice>& demoInvoices()
{
    static const QList<DemoInvoice> list{
        {"DEMOFA0001", "DEMO-1/2023", QDate(2023, 1, 4), "500", "ALPE-23-0001", false,
         {{"PRIJEVOZ", nullptr, nullptr}, {"CARINJENJE", nullptr, nullptr}, {"SKLADISTE", "20", "3"}}},
        {"DEMOFA0002", "DEMO-2/2023", QDate(2023, 1, 10), "80", "ALPE-23-0002", true,
         {{"PRIJEVOZ", nullptr, nullptr}, {"6", nullptr, nullptr}}},
    };
    return list;
}


// For the literals in the list above only: the text must be a valid decimal, as the parse result
// is dereferenced directly.
Decimal dec(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

} // namespace

int DemoInvoices::apply(platform::Database& db, QString* error)
{
    platform::DataSession s(db);
    QSet<QString> there;
    if (!openTables(s, &there, error))
        return -1;
    Cursor& headers = *s.cursor(u"faktura_z");
    Cursor& items = *s.cursor(u"faktura_s");
    shipments::PartnerNad partners(db);
    const QString customer = QStringLiteral("SAVA-UVOZ");
    const QString sender = QStringLiteral("ALPEN-HANDEL");
    int added = 0;
    for (const DemoInvoice& inv : demoInvoices()) {
        // Only the header is looked for; an invoice that has one is skipped together with its
        // items.
        if (there.contains(QString::fromLatin1(inv.uqId)))
            continue;
        Record h;
        h.add(QStringLiteral("uq_id"), QString::fromLatin1(inv.uqId));
        h.add(QStringLiteral("item_id"), QStringLiteral("SPEDFAKT"));
        h.add(QStringLiteral("oper_id"), QString());
        h.add(QStringLiteral("oper_sign"), 1);
        h.add(QStringLiteral("ozn_dok"), QString::fromLatin1(inv.number));
        h.add(QStringLiteral("datum_dok"), inv.date);
        h.add(QStringLiteral("doctime"), QStringLiteral("09:30:00"));
        h.add(QStringLiteral("datum_dvo"), inv.date);
        h.add(QStringLiteral("rok_plac"), 10);
        // Uses the same 10 days as rok_plac above; the two must be changed together.
        h.add(QStringLiteral("datum_val"), invoices::DueDateRules::dueDate(inv.date, Decimal(10)));
        h.add(QStringLiteral("accounted"), inv.posted);
        h.add(QStringLiteral("id_kupca"), customer);
        h.add(QStringLiteral("tx_kupca"), partners.of(customer).nad);
        h.add(QStringLiteral("id_uvoz"), customer);
        h.add(QStringLiteral("tx_uvoz"), partners.of(customer).nad);
        h.add(QStringLiteral("id_koris"), customer);
        h.add(QStringLiteral("tx_koris"), partners.of(customer).nad);
        h.add(QStringLiteral("id_posilj"), sender);
        h.add(QStringLiteral("tx_posilj"), partners.of(sender).nad);
        h.add(QStringLiteral("issuerrep"), QStringLiteral("Referent (demo)"));
        h.add(QStringLiteral("id_pojpos"), QString::fromLatin1(inv.position));
        h.add(QStringLiteral("pozicija"), QString::fromLatin1(inv.position));
        h.add(QStringLiteral("cid_val"), QStringLiteral("HRK"));
        h.add(QStringLiteral("nid_val"), QStringLiteral("191"));
        h.add(QStringLiteral("kid_val"), QStringLiteral("kn"));
        h.add(QStringLiteral("ozn_ugo"), QStringLiteral("DEMO-UG-001"));
        h.add(QStringLiteral("id_banke"), QStringLiteral("HNB"));
        h.add(QStringLiteral("fispaycode"), QStringLiteral("T"));
        h.add(QStringLiteral("brutto"), dec(inv.gross));
        h.add(QStringLiteral("brkoleta"), 3);
        h.add(QStringLiteral("opirobe"), QStringLiteral("Strojni dijelovi (demo)"));
        h.add(QStringLiteral("fakvripos"), QStringLiteral("     1200,00/EUR/\r"));

        // The context reads the header through a reference to h, so the fields it may ask for have
        // to be added before the first contractPrice call, and h must outlive it.
        invoices::ContractLineContext context(db, [&h](const QString& field) { return h.get(field); });
        invoices::InvoiceTotals totals;
        for (const DemoItem& it : inv.items) {
            const QString code = QString::fromLatin1(it.service);
            const Record service = codeRow(s, "usluge", code);
            const Record tariff = codeRow(s, "por_tarifa", trimmed(service.get(u"por_tar")));
            const QString exemptionCode = trimmed(service.get(u"id_porosl"));
            // A service without an exemption code gets an empty record and osl_dav is not
            // searched.
            const Record exemption = exemptionCode.isEmpty() ? Record() : codeRow(s, "osl_dav", exemptionCode);
            const masterdata::TaxRule rule = masterdata::TaxRule::fromMemo(
                tariff.get(u"stopa").number(), trimmed(tariff.get(u"sifra_por")), exemption.get(u"osl_dav").text());
            const QString unit = trimmed(service.get(u"sif_mje_t"));
            Decimal price;
            Decimal quantity;
            // The service's own amount is the fallback; a fixed price or a positive contract price
            // below replaces it.
            Decimal base = service.get(u"osn_izn").number();
            if (it.price) {
                // A fixed price bypasses the contract. SKLADISTE takes this path, with its base
                // worked out from price 20 and quantity 3.
                price = dec(it.price);
                quantity = dec(it.quantity);
                base = invoices::ItemAmounts::baseOf(price, quantity);
            } else {
                const invoices::LineContext::ContractPrice p = context.contractPrice(code, Decimal(), unit);
                // A contract price that could not be converted ends the whole run. Nothing has
                // been committed yet, so invoices prepared earlier in the loop are not saved
                // either.
                if (p.unconverted) {
                    *error = QStringLiteral("Demo račun %1: nema tečaja za %2.").arg(QString::fromLatin1(inv.number), p.currency);
                    return -1;
                }
                // A zero or negative contract price leaves the service's amount in place. On this
                // path cijena and kolicina keep their default values, and only the base carries
                // the price.
                if (p.price.sign() > 0)
                    base = invoices::ItemAmounts::contractBaseOf(p.price);
            }
            const invoices::ItemAmounts amounts = invoices::ItemAmounts::of(base, rule);
            // The totals add up the same amounts that are written to the item row, so header and
            // items agree.
            totals.add(amounts);
            items.append();
            // The link uses the fixed id from the list, which is why items can be appended before
            // their header row exists.
            items.setValue(u"id_parent", QString::fromLatin1(inv.uqId));
            items.setValue(u"sifra", code);
            items.setValue(u"tekst", service.get(u"tekst"));
            items.setValue(u"por_tar", service.get(u"por_tar"));
            items.setValue(u"sifra_por", tariff.get(u"sifra_por"));
            items.setValue(u"por_stopa", Value(rule.rate()));
            items.setValue(u"id_porosl", service.get(u"id_porosl"));
            // An exemption's text is stored with the prefix TEKST=; without an exemption the field
            // is set to an empty text.
            items.setValue(u"tx_porosl", exemption.size() ? Value(QStringLiteral("TEKST=") + trimmed(exemption.get(u"tekst")))
                                                          : Value(QString()));
            items.setValue(u"osl_stopa", Value(rule.exemptedShare()));
            items.setValue(u"sif_mje_t", service.get(u"sif_mje_t"));
            items.setValue(u"cid_val", service.get(u"cid_val"));
            items.setValue(u"cijena", Value(price));
            items.setValue(u"kolicina", Value(quantity));
            items.setValue(u"iznbp", Value(amounts.iznbp));
            items.setValue(u"iznpor", Value(amounts.iznpor));
            items.setValue(u"iznos", Value(amounts.iznos));
            items.setValue(u"sch_knj", service.get(u"sch_knj"));
            ++added;
        }
        // The totals are complete only after the last item, so the header row is appended here and
        // not before the items.
        const Record t = totals.record();
        for (int i = 0; i < t.size(); ++i)
            h.add(t.names()[i], t.values()[i]);
        headers.append();
        if (!headers.gather(h)) {
            *error = headers.lastError().message;
            return -1;
        }
        // The first invoice counts 4 rows, three items and the header, and the second 3, so a full
        // run returns 7.
        ++added;
    }
    if (added == 0)
        return 0;
    return commitTables(s, error) ? added : -1;
}

bool DemoInvoices::openTables(platform::DataSession& s, QSet<QString>* there, QString* error)
{
    if (!s.use(QStringLiteral("faktura_z"), QStringLiteral("faktura_z"))
        || !s.use(QStringLiteral("faktura_s"), QStringLiteral("faktura_s"))) {
        *error = s.lastError().message;
        return false;
    }
    Cursor& headers = *s.cursor(u"faktura_z");
    s.cursor(u"faktura_s")->setBufferMode(5);
    headers.setBufferMode(5);
    // The ids are stored trimmed, because apply compares them with the plain ids of its list.
    for (headers.goTop(); !headers.eof(); headers.skip())
        there->insert(trimmed(headers.value(u"uq_id")));
    return true;
}

bool DemoInvoices::commitTables(platform::DataSession& s, QString* error)
{
    Cursor& headers = *s.cursor(u"faktura_z");
    Cursor& items = *s.cursor(u"faktura_s");
    // The chain stops at the first step that fails, and success needs all four.
    if (s.begin() && headers.commit() && items.commit() && s.commitTransaction())
        return true;
    // The headers' error is preferred, then the items', then the session's. The message is copied
    // before the rollback runs.
    const platform::EngineError& e =
        !headers.lastError().ok() ? headers.lastError() : !items.lastError().ok() ? items.lastError() : s.lastError();
    *error = e.message;
    s.rollback();
    return false;
}
