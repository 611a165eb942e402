/*
 * Builds the packet invoice by invoice: the texts that its records share are made once, then the
 * header is written from the totals over all lines, then one posting for each group of amounts.
 * Lines reach the groups through the slots of their posting scheme, which say what part of the
 * line goes to which account and side. Fields are told apart by their place alone, so the two
 * write methods must add each of them in order, blanks included. Records and problems gather in
 * one collector, which decides the output at the end.
 */
#include "interchange/posting/OrbikasPacket.h"

#include "framework/procs/TextUtil.h"
#include "interchange/posting/InvoiceTotals.h"
#include "interchange/posting/PostingCollector.h"
#include "interchange/posting/PostingConstants.h"
#include "interchange/posting/PostingFormat.h"
#include "interchange/posting/PostingRecordText.h"
#include "interchange/posting/PostingRules.h"

#include <algorithm>

using framework::TextUtil;
using platform::Decimal;

namespace interchange {

namespace {

// The kinds of amount that a slot can post here: base, total and tax. Slots of another kind are
// passed over in groups().
const QString KindBase = QStringLiteral("IZNBP");
const QString KindTotal = QStringLiteral("IZNUK");
const QString KindTax = QStringLiteral("IZNPOR");

// The table and column that a value comes from, handed over with it wherever the text is taken
// from stored data.
const QString SrcNumber = QStringLiteral("faktura_z.ozn_dok");
const QString SrcCurrency = QStringLiteral("faktura_z.nid_val");
const QString SrcPosition = QStringLiteral("faktura_z.pozicija");
const QString SrcAccount = QStringLiteral("sch_knj.izn_konto");

QString trimmed(const QString& s)
{
    return TextUtil::trimBlanks(s);
}

} // namespace

// The values that every record of an invoice repeats, made once.
struct OrbikasInvoiceTexts {
    QString scheme;
    QString number;
    // Made by the posting rules from the stored number, whereas the number above is only trimmed.
    // The header carries both, in fields 8 and 6.
    QString rewrittenNumber;
    QString currency;
    QString date;
    QString dueDate;
    QString position;
    // This and the partner below are chosen by the document date and used only in tax postings.
    QString taxScheme;
    QString taxPartner;
};

// The date is turned into text once, so the records of one packet carry the same day even if
// build() runs past midnight.
OrbikasPacket::OrbikasPacket(Version version, PostingSlots slots, QDate today)
    : version_(version), slots_(std::move(slots)), today_(PostingFormat::date(today))
{
}

QString OrbikasPacket::formatId(Version version)
{
    return version == Version::V1_0 ? PostingConstants::Orbikas10 : PostingConstants::Orbikas11;
}

// Lines are merged when kind, account and side all agree. Take two lines at rate 1, with base 100
// and tax 25, and base 40 and tax 10, whose scheme has one slot of each kind: the total group gets
// 175, the base group 140, and the tax group 35 with 140 as its base.
QList<PostingGroup> OrbikasPacket::groups(const InvoiceRecord& invoice) const
{
    QList<PostingGroup> out;
    const Decimal r = invoice.rate();
    // The one place where the version changes the amounts: it decides whose scheme picks the slots
    // of a line.
    const bool fromService = version_ == Version::V1_1;
    for (const InvoiceLine& line : invoice.lines) {
        // Converted per line before summing, as InvoiceTotals does, so that the postings and the
        // header are added up from the same kuna values.
        const Decimal base = PostingRules::kuna(line.iznbp, r);
        const Decimal tax = PostingRules::kuna(line.iznpor, r);
        for (const PostingSlot& slot : slots_.ofScheme(PostingRules::lineScheme(line, fromService))) {
            // Needed because the last branch below takes whatever is neither base nor tax as a
            // total.
            if (slot.kind != KindBase && slot.kind != KindTotal && slot.kind != KindTax)
                continue;
            auto it = std::find_if(out.begin(), out.end(), [&](const PostingGroup& g) {
                return g.kind == slot.kind && g.account == slot.account && g.side == slot.side;
            });
            if (it == out.end()) {
                out.append(PostingGroup{slot.account, slot.side, slot.kind, {}, {}, {}});
                // Appending can move the elements of the list, so the iterator is taken anew; the
                // old one pointed past the end in any case.
                it = out.end() - 1;
            }
            PostingGroup& g = *it;
            if (slot.kind == KindBase) {
                g.kuna += base;
                g.doc += line.iznbp;
            } else if (slot.kind == KindTax) {
                g.kuna += tax;
                g.doc += line.iznpor;
                // The base that the tax was charged on, kept for tax groups only; writePosting
                // puts it in field 24.
                g.base += base;
            } else {
                // The total is made from base and tax in both currencies; the line's own iznos is
                // not used for it.
                g.kuna += base + tax;
                g.doc += line.iznbp + line.iznpor;
            }
        }
    }
    return out;
}

// Writes exactly 61 fields. A field without a value still needs its blank, since leaving one out
// would move all later values one place forward.
void OrbikasPacket::writeHeader(const InvoiceRecord& inv, const OrbikasInvoiceTexts& x, PostingRecordText& rec) const
{
    const InvoiceTotals t = InvoiceTotals::of(inv);
    const CustomerRecord none;
    // An invoice without a customer reads from an empty record, so the partner fields come out
    // blank and the count of fields stays the same.
    const CustomerRecord& c = inv.customer ? *inv.customer : none;
    const PostingRules::TaxNumber taxNo = PostingRules::taxNumber(inv.customer);
    // Decides only which column is named as the source of field 39; the number itself was already
    // chosen by PostingRules::taxNumber.
    const bool byOib = taxNo.pdvTip == PostingConstants::VatR1 || taxNo.pdvTip == PostingConstants::VatR2;
    const QString blank;

    rec.add(x.scheme);                                            // 1 x_shema_prijenosa
    rec.add(PostingConstants::HeaderScheme);                      // 2 x_shema_knjizenja_st
    rec.add(PostingConstants::HeaderNumber);                      // 3 x_rbr_knjizenja
    rec.add(PostingConstants::Application);                       // 4 x_aplikacija_donos
    rec.add(PostingConstants::DocumentKind);                      // 5 x_ovd_donos
    rec.add(x.number, SrcNumber);                                 // 6 x_ovd_rb_donos
    rec.add(blank);                                               // 7 x_partner
    rec.add(x.rewrittenNumber, SrcNumber);                        // 8 x_broj_dokumenta
    rec.add(today_);                                              // 9 x_datum_donosa
    rec.add(x.date);                                              // 10 x_dvo
    rec.add(x.dueDate);                                           // 11 x_datum_valute
    rec.add(blank);                                               // 12 x_datum_uplate
    rec.add(blank);                                               // 13 x_datum_placanja
    rec.add(blank);                                               // 14 x_broj_izvoda
    rec.add(PostingFormat::amount(t.grossKuna));                  // 15 x_iznos
    rec.add(PostingFormat::amount(t.grossDoc));                   // 16 x_iznos_val
    rec.add(x.currency, SrcCurrency);                             // 17 x_sifra_valute
    // The invoice's date, also when the rate comes from an older list; the record does not keep
    // the date of the list.
    rec.add(x.date);                                              // 18 x_tecaj_datum
    rec.add(PostingConstants::Bank);                              // 19 x_banka
    rec.add(blank);                                               // 20 x_zakljucak
    rec.add(PostingConstants::Department);                        // 21 x_odjel
    rec.add(blank);                                               // 22 x_projekt
    // The bases are spread over seven fields: positions 1 to 5 go to fields 23, 25, 26, 35 and 36,
    // while position 0 goes to field 24 with a tax rate and to field 27 without one. A line of
    // base 100 at position 3 thus shows up in field 26 only.
    rec.add(PostingFormat::amount(t.byPosition[1]));              // 23 x_neoporezivo
    rec.add(PostingFormat::amount(t.taxableBase));                // 24 x_pdv_osnovica
    rec.add(PostingFormat::amount(t.byPosition[2]));              // 25 x_pdv_osl_izvoz
    rec.add(PostingFormat::amount(t.byPosition[3]));              // 26 x_pdv_osl_ostalo
    rec.add(PostingFormat::amount(t.zeroRateBase));               // 27 x_pdv_osnovica_0
    // The counter only says how many blanks are due, here six; it must fit the numbers of the
    // fields around it.
    for (int f = 28; f <= 33; ++f)                                // 28-33 x_pdv_partner .. x_korisnik
        rec.add(blank);
    rec.add(today_);                                              // 34 x_datum_new
    rec.add(PostingFormat::amount(t.byPosition[4]));              // 35 x_pdv_osl_tuzemstvo
    rec.add(PostingFormat::amount(t.byPosition[5]));              // 36 x_nije_pdv_elem
    rec.add(trimmed(c.naziv), QStringLiteral("imenik.naziv"));    // 37 x_partner_naz
    rec.add(PostingConstants::PartnerKind);                       // 38 x_partner_vrsta
    rec.add(taxNo.maticni, byOib ? QStringLiteral("imenik.oib") : QStringLiteral("imenik.por_br")); // 39 x_maticni
    rec.add(taxNo.pdvTip);                                        // 40 x_pdv_tip
    rec.add(trimmed(c.sifDrzave), QStringLiteral("imenik.sif_drzave")); // 41 x_drzava_sifra
    rec.add(trimmed(c.sjedpb), QStringLiteral("imenik.sjedpb"));  // 42 x_posta
    rec.add(trimmed(c.sjedadr), QStringLiteral("imenik.sjedadr")); // 43 x_adresa
    rec.add(blank);                                               // 44 x_kucni_broj
    rec.add(trimmed(c.tel1), QStringLiteral("imenik.tel_1"));     // 45 x_tel_1
    rec.add(trimmed(c.tel2), QStringLiteral("imenik.tel_2"));     // 46 x_tel_2
    rec.add(trimmed(c.fax1), QStringLiteral("imenik.fax_1"));     // 47 x_fax
    rec.add(blank);                                               // 48 x_email
    rec.add(blank);                                               // 49 x_web
    rec.add(blank);                                               // 50 x_partner_naziv2
    rec.add(trimmed(c.dostadr), QStringLiteral("imenik.dostadr")); // 51 x_adresa2
    rec.add(blank);                                               // 52 x_banka_ziro
    rec.add(trimmed(c.zirorn), QStringLiteral("imenik.zirorn"));  // 53 x_ziro_kunski
    rec.add(blank);                                               // 54 x_ziro_devizni
    rec.add(blank);                                               // 55 x_memo
    rec.add(trimmed(c.sjedmje), QStringLiteral("imenik.sjedmje")); // 56 x_posta_naziv
    rec.add(blank);                                               // 57 x_drzava
    // The postal code stands here and in field 42, the town in fields 56 and 59; a change to one
    // of a pair leaves the other as it was.
    rec.add(trimmed(c.sjedpb), QStringLiteral("imenik.sjedpb"));  // 58 x_postanski_broj
    rec.add(trimmed(c.sjedmje), QStringLiteral("imenik.sjedmje")); // 59 x_naziv_za_ispis
    rec.add(trimmed(c.skrNaziv), QStringLiteral("imenik.skr_naziv")); // 60 x_partner_sifra
    rec.add(PostingConstants::TransferMode);                      // 61 x_mod_prijenosa
}

// Writes 36 fields for one group. Tax postings and the others share the layout but fill different
// places: a tax posting has the partner, the rewritten number, the dates and the taxable base, the
// others have the position of the invoice. Both branches of each choice must add exactly one
// field.
void OrbikasPacket::writePosting(const OrbikasInvoiceTexts& x, int number, const PostingGroup& g,
                                 PostingRecordText& rec) const
{
    const bool tax = g.kind == KindTax;
    const QString blank;

    rec.add(x.scheme);                                            // 1 x_shema_prijenosa
    // A tax posting is steered by a scheme that depends on the date, so the account of its slot is
    // not written; the others name their account behind a fixed mark.
    if (tax)                                                      // 2 x_shema_knjizenja_st
        rec.add(x.taxScheme);
    else
        rec.add(PostingConstants::BaseAccountMark + g.account, SrcAccount);
    rec.add(QString::number(number));                             // 3 x_rbr_knjizenja
    rec.add(PostingConstants::Application);                       // 4 x_aplikacija_donos
    rec.add(PostingConstants::DocumentKind);                      // 5 x_ovd_donos
    rec.add(x.number, SrcNumber);                                 // 6 x_ovd_rb_donos
    rec.add(tax ? x.taxPartner : blank);                          // 7 x_partner
    if (tax)                                                      // 8 x_broj_dokumenta
        rec.add(x.rewrittenNumber, SrcNumber);
    else
        rec.add(blank);
    rec.add(today_);                                              // 9 x_datum_donosa
    rec.add(tax ? x.date : blank);                                // 10 x_dvo
    rec.add(tax ? x.dueDate : blank);                             // 11 x_datum_valute
    rec.add(blank);                                               // 12 x_datum_uplate
    rec.add(blank);                                               // 13 x_datum_placanja
    rec.add(blank);                                               // 14 x_broj_izvoda
    rec.add(PostingFormat::amount(g.kuna));                       // 15 x_iznos
    rec.add(PostingFormat::amount(g.doc));                        // 16 x_iznos_val
    rec.add(x.currency, SrcCurrency);                             // 17 x_sifra_valute
    rec.add(x.date);                                              // 18 x_tecaj_datum
    rec.add(PostingConstants::Bank);                              // 19 x_banka
    rec.add(blank);                                               // 20 x_zakljucak
    rec.add(PostingConstants::Department);                        // 21 x_odjel
    if (tax)                                                      // 22 x_projekt
        rec.add(blank);
    else
        rec.add(x.position, SrcPosition);
    rec.add(blank);                                               // 23 x_neoporezivo
    // Only tax groups gather a base, so for the others the field is left blank instead of showing
    // a zero amount.
    rec.add(tax ? PostingFormat::amount(g.base) : blank);         // 24 x_pdv_osnovica
    for (int f = 25; f <= 31; ++f)                                // 25-31 x_pdv_osl_izvoz .. x_kamate_stopa_2
        rec.add(blank);
    rec.add(x.number, SrcNumber);                                 // 32 x_opis
    rec.add(blank);                                               // 33 x_korisnik
    rec.add(today_);                                              // 34 x_datum_new
    rec.add(blank);                                               // 35 x_pdv_osl_tuzemstvo
    rec.add(blank);                                               // 36 x_nije_pdv_elem
}

// Goes on after a problem instead of stopping, so one run can gather the faults of all the
// invoices before finish() makes the output.
PostingOutput OrbikasPacket::build(const QList<InvoiceRecord>& invoices) const
{
    PostingCollector out(invoices.size() * 4);
    for (const InvoiceRecord& inv : invoices) {
        // Looked up by the kind stored in the invoice, not by the one the export list offered. A
        // kind without a scheme is skipped before its rate is checked, so it cannot cause a
        // refusal.
        const std::optional<QString> scheme = PostingRules::transferScheme(inv.kind);
        if (!scheme)
            continue;
        // The records are still built, with rate() giving 1, so that other faults of the same
        // invoice are found too; the problem added here keeps those amounts from being delivered.
        if (inv.lacksRate()) {
            // The message names the currency by cidVal, and by nidVal when that is blank.
            const QString currency = trimmed(inv.cidVal).isEmpty() ? trimmed(inv.nidVal) : trimmed(inv.cidVal);
            out.problems().add(inv, QStringLiteral("nema tečaja HNB-a za valutu %1 na datum računa").arg(currency));
        }
        // Filled by place, so the order here must follow the members of OrbikasInvoiceTexts; they
        // are all strings, and a swap would compile.
        const OrbikasInvoiceTexts texts{*scheme,
                                        trimmed(inv.oznDok),
                                        PostingRules::documentNumber(inv.oznDok),
                                        PostingRules::currencyCode(inv),
                                        PostingFormat::date(inv.datumDok),
                                        PostingFormat::date(inv.datumVal),
                                        PostingRules::position(inv.pozicija),
                                        PostingRules::taxScheme(inv.datumDok),
                                        PostingRules::taxPartner(inv.datumDok)};
        PostingRecordText header(PostingRecordText::Layout::Delimited);
        writeHeader(inv, texts, header);
        // The header goes in before the postings of its invoice, marked Z where they are marked S.
        out.append(inv, header, u'Z');
        // The numbering starts again for each invoice and follows the order of the groups, so a
        // change in the order of lines or slots can renumber the postings.
        int number = PostingConstants::FirstPostingNumber;
        // An invoice with no lines, or whose lines find no usable slot, gives its header alone.
        for (const PostingGroup& g : groups(inv)) {
            PostingRecordText posting(PostingRecordText::Layout::Delimited);
            writePosting(texts, number++, g, posting);
            out.append(inv, posting, u'S');
        }
    }
    return out.finish();
}

} // namespace interchange
