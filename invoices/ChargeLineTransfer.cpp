/*
 * Turns a shipment's charge lines into invoice items in two steps that share a Pending value held
 * by the caller. pick assigns payers and binds the lines to an invoice key; takeOver later filters
 * them by customer, looks up their codes and taxes them. Neither step stores anything: items and
 * totals are returned.
 */
#include "invoices/ChargeLineTransfer.h"

#include "framework/procs/TextUtil.h"
#include "invoices/InvoiceTaxRule.h"
#include "masterdata/ForeignText.h"
#include "shipments/ChargeLineMemo.h"

namespace invoices {

using framework::TextUtil;
using platform::Decimal;
using platform::Record;
using platform::Value;

const QList<ChargeLineTransfer::PayerSlot>& ChargeLineTransfer::payerSlots()
{
    static const QList<PayerSlot> slots = {
        {"#UVOZNIK#", "ID_UVOZ"},
        {"#KORISNIK#", "ID_KORIS"},
        {"#OTPREMNIK#", "ID_OTPR"},
        {"#INOOTPREMNIK#", "ID_INOOTPR"},
        {"#POSILJALAC#", "ID_POSILJ"},
    };
    return slots;
}

QList<ChargeLineTransfer::Line> ChargeLineTransfer::linesOf(const QString& chargeLines)
{
    QList<Line> out;
    for (const shipments::ChargeLine& c : shipments::ChargeLineMemo::read(chargeLines))
        out.append({c, QString()});
    return out;
}

// The mark "KU12-5" gives the word "KU12", then "168012KKU12", cut to "168012KKU1". An empty mark
// leaves "168012".
QString ChargeLineTransfer::costCentre(const QString& mark)
{
    const QString word = TextUtil::trimBlanks(mark.section(u'-', 0, 0));
    return (QStringLiteral("168012") + word.left(1) + word).left(10);
}

// The marker has to match a slot exactly, case included, once its outer blanks are gone.
QString ChargeLineTransfer::payer(const Record& shipment, const QString& marker)
{
    const QString m = TextUtil::trimBlanks(marker);
    for (const PayerSlot& s : payerSlots())
        if (m == QLatin1StringView(s.marker))
            return shipment.get(QString::fromLatin1(s.column)).text();
    return QString();
}

ChargeLineTransfer::Picked ChargeLineTransfer::pick(const Record& shipment, const QString& mark,
                                                    const QString& headerKey, bool headerHasItems,
                                                    const std::optional<Pending>& earlier)
{
    Picked r;
    // Lines picked for another invoice are dropped here, because the key differs.
    if (earlier && earlier->headerKey == headerKey)
        r.pending = earlier;
    // Replaces the earlier lines even when the shipment's memo yields none; an invoice that has
    // items keeps what was pending for it.
    if (shipment.has(u"OBRACUN") && !headerHasItems)
        r.pending = Pending{headerKey, linesOf(shipment.get(u"OBRACUN").text())};
    if (r.pending) {
        // Payers are set anew from the shipment just picked, also for lines kept from an earlier
        // pick.
        for (Line& l : r.pending->lines)
            l.payer = payer(shipment, l.charge.tip_stranke);
        // An empty list sets the customer to blank, whereas no pending lines at all leave the
        // customer untouched.
        r.customer = r.pending->lines.isEmpty() ? QString() : r.pending->lines.first().payer;
    }
    r.costCentre = costCentre(mark);
    return r;
}

ChargeLineTransfer::TakenOver ChargeLineTransfer::takeOver(const Pending& pending, const QString& customer,
                                                           Codes& codes, const Texts& texts,
                                                           const InvoiceTotals& totals)
{
    TakenOver r;
    r.totals = totals;
    const QString language = TextUtil::trimBlanks(texts.language);
    const QString payer = TextUtil::rtrimBlanks(customer);
    for (const Line& l : pending.lines) {
        // Lines of other payers are skipped and do not appear in the result. A line without a
        // payer is taken only when the customer is blank too.
        if (TextUtil::rtrimBlanks(l.payer) != payer)
            continue;
        Item it;
        it.id_parent = pending.headerKey;
        it.sifra = l.charge.sifra;
        // A code that is not found still gives an item, with its code and amounts but blank texts
        // and no tariff.
        if (auto s = codes.service(TextUtil::trimBlanks(l.charge.sifra))) {
            it.tekst = s->tekst;
            it.id_porosl = s->id_porosl;
            it.sch_knj = s->sch_knj;
            it.por_tar = s->por_tar;
            if (texts.domesticText)
                it.tekst_dom = s->tekst;
            // Replaces only tekst, and only if the language has a text; tekst_dom keeps the
            // service's own wording.
            if (auto foreign = masterdata::ForeignText::find(s->ino_txt, language))
                it.tekst = *foreign;
        }
        if (!TextUtil::trimBlanks(it.por_tar).isEmpty()) {
            if (auto t = codes.tariff(TextUtil::trimBlanks(it.por_tar))) {
                it.sifra_por = t->sifra_por;
                it.por_stopa = t->stopa;
            }
        }
        // The full tariff applies unless an exemption is found below, which replaces the rule with
        // one built from its rows. The tariff lookup has to come first, as both rules start from
        // its rate and code.
        TaxRule rule(it.por_stopa, it.sifra_por);
        if (!TextUtil::trimBlanks(it.id_porosl).isEmpty()) {
            if (auto e = codes.exemption(TextUtil::trimBlanks(it.id_porosl))) {
                it.tx_porosl = QStringLiteral("TEKST=") + e->tekst;
                rule = TaxRule::fromMemo(it.por_stopa, it.sifra_por, e->rows);
            }
        }
        it.osl_stopa = rule.exemptedShare();
        it.amounts = ItemAmounts::of(l.charge.iznbp, rule);
        // Added to a copy of the caller's totals, so the new items come on top of what the invoice
        // already had.
        r.totals.add(it.amounts);
        r.items.append(it);
    }
    return r;
}

// With domesticText false the field is absent from the record, not blank, for invoices that do not
// keep it.
Record ChargeLineTransfer::Item::record(bool domesticText) const
{
    Record r;
    r.add(QStringLiteral("id_parent"), Value(id_parent));
    r.add(QStringLiteral("sifra"), Value(sifra));
    r.add(QStringLiteral("tekst"), Value(tekst));
    if (domesticText)
        r.add(QStringLiteral("tekst_dom"), Value(tekst_dom));
    r.add(QStringLiteral("por_tar"), Value(por_tar));
    r.add(QStringLiteral("sifra_por"), Value(sifra_por));
    r.add(QStringLiteral("por_stopa"), por_stopa);
    r.add(QStringLiteral("id_porosl"), Value(id_porosl));
    r.add(QStringLiteral("tx_porosl"), Value(tx_porosl));
    r.add(QStringLiteral("osl_stopa"), osl_stopa);
    r.add(QStringLiteral("sch_knj"), Value(sch_knj));
    r.add(QStringLiteral("iznbp"), amounts.iznbp);
    r.add(QStringLiteral("iznpor"), amounts.iznpor);
    r.add(QStringLiteral("iznos"), amounts.iznos);
    return r;
}

} // namespace invoices
