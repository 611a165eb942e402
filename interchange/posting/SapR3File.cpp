/*
 * Writes each invoice of an accepted kind as one D record followed by a P record for each line, in
 * fixed-width text. build() drives it: writeD() and writeP() fill a record field by field and
 * report amounts that do not fit, then the collector checks the named values and stores the
 * record. A field's place is set only by what was added before it, so the order of the add() calls
 * is the file layout. One problem anywhere leaves the output with a message and no records.
 */
#include "interchange/posting/SapR3File.h"

#include "framework/procs/TextUtil.h"
#include "interchange/posting/PostingCollector.h"
#include "interchange/posting/PostingConstants.h"
#include "interchange/posting/PostingFormat.h"
#include "interchange/posting/PostingProblems.h"
#include "interchange/posting/PostingRecordText.h"
#include "interchange/posting/PostingRules.h"

#include <array>

using framework::TextUtil;
using platform::Decimal;

namespace interchange {

namespace {

const QString SrcNumber = QStringLiteral("faktura_z.ozn_dok");

// A run of blanks, made once for each width.
const QString& blanks(int width)
{
    // Widths run from 0 to 63; at() throws for anything else, so a wider gap needs a larger array.
    static const std::array<QString, 64> runs = [] {
        std::array<QString, 64> r;
        for (int i = 0; i < int(r.size()); ++i)
            r[i] = QString(i, u' ');
        return r;
    }();
    return runs.at(size_t(width));
}

// An amount in cents in its 13 characters; one that does not fit is refused by name.
QString cents(const InvoiceRecord& inv, const Decimal& x, const char* field, PostingProblems& problems)
{
    if (auto text = PostingFormat::cents(x, 13))
        return *text;
    problems.add(inv, QStringLiteral("iznos %1 ne stane u polje %2").arg(x.toString(2, u','), QLatin1String(field)));
    // Blanks keep the later fields in place while the rest is checked; the noted problem keeps the
    // record out of the output.
    return blanks(13);
}

} // namespace

SapR3File::SapR3File(PostingSlots slots) : slots_(std::move(slots)) {}

QString SapR3File::formatId()
{
    return PostingConstants::SapR3;
}

void SapR3File::writeD(const InvoiceRecord& inv, PostingRecordText& rec, PostingProblems& problems) const
{
    const Decimal r = inv.rate();
    Decimal gross;
    Decimal grossKuna;
    // The kuna total adds amounts rounded line by line, the same ones writeP() writes, so D and P
    // records agree. Two lines of 1.01 at rate 7.123 give 7.19 + 7.19 = 14.38, while rounding
    // their sum would give 14.39.
    for (const InvoiceLine& line : inv.lines) {
        gross += line.iznos;
        grossKuna += PostingRules::kuna(line.iznbp, r) + PostingRules::kuna(line.iznpor, r);
    }
    const QString number = TextUtil::trimBlanks(inv.oznDok);
    const PostingRules::PaymentTerm term = PostingRules::paymentTerm(inv.rokPlac, inv.datumDvo, inv.datumVal);
    // Without a customer, KTNRA becomes ten blanks.
    const QString pelucode = inv.customer ? TextUtil::trimBlanks(inv.customer->pelucode) : QString();

    // The widths add up to 255, as in DRecordLength; changing one moves every field after it.
    rec.add(QStringLiteral("D"));                                        // 1 SATZA
    rec.add(PostingConstants::CompanyCode);                              // 2 BUKRS
    rec.add(PostingFormat::date(inv.datumDok));                          // 3 BUDAT
    rec.add(PostingConstants::DocumentType);                             // 4 BLART
    rec.add(PostingConstants::CustomerPostingKey);                       // 5 BSCHL
    rec.add(PostingFormat::date(inv.datumDok));                          // 6 BLDAT
    rec.add(blanks(25));                                                 // 7 BKTXT
    // The number is cut to 16 characters here, to 50 in SGTXT and to 18 in ZUONR; what is cut off
    // is not checked for its characters.
    rec.add(PostingFormat::fit(number, 16), SrcNumber);                  // 8 XBLNR
    rec.add(term.zahlb);                                                 // 9 ZAHLB
    rec.add(PostingFormat::date(term.zfbdt));                            // 10 ZFBDT
    rec.add(PostingFormat::fit(pelucode, 10), QStringLiteral("imenik.pelucode")); // 11 KTNRA
    rec.add(PostingFormat::fit(TextUtil::trimBlanks(inv.cidVal), 5), QStringLiteral("faktura_z.cid_val")); // 12 WAERS
    rec.add(cents(inv, gross, "WRBTR", problems));                       // 13 WRBTR
    rec.add(PostingFormat::fit(number, 50), SrcNumber);                  // 14 SGTXT
    rec.add(PostingFormat::fit(number, 18), SrcNumber);                  // 15 ZUONR
    // At rate 1 the kuna amount is left blank, but its 13 characters are still written.
    rec.add(r != Decimal(1) ? cents(inv, grossKuna, "DMBTR", problems) : blanks(13)); // 16 DMBTR
    rec.add(blanks(13));                                                 // 17 WSKTO
    rec.add(blanks(3));                                                  // 18 ZBD1T
    rec.add(blanks(3));                                                  // 19 ZBD2T
    rec.add(PostingConstants::HeaderTaxCode);                            // 20 MWSKZ
    rec.add(blanks(1));                                                  // 21 MANST
    rec.add(blanks(1));                                                  // 22 MANSP
    rec.add(blanks(8));                                                  // 23 MADAT
    rec.add(blanks(12));                                                 // 24 XREF2
    rec.add(blanks(4));                                                  // 25 BVTYP
    rec.add(blanks(1));                                                  // 26 ZLSCH
    rec.add(blanks(12));                                                 // 27 XREF1
    rec.add(blanks(8));                                                  // 28 VATDATE
}

void SapR3File::writeP(const InvoiceRecord& inv, const InvoiceLine& line, PostingRecordText& rec,
                       PostingProblems& problems) const
{
    const Decimal r = inv.rate();
    // The line's service scheme goes before its own, and the first "IZNBP" slot in row order gives
    // the account. Without such a slot HKONT is blank.
    const QString account = slots_.firstAccount(PostingRules::lineScheme(line, true), u"IZNBP");

    // These widths add up to 230, as in PRecordLength.
    rec.add(QStringLiteral("P"));                                        // 1 SATZA
    rec.add(PostingConstants::CompanyCode);                              // 2 BUKRS
    rec.add(PostingConstants::LinePostingKey);                           // 3 BSCHL
    rec.add(PostingFormat::fit(account, 10), QStringLiteral("sch_knj.izn_konto")); // 4 HKONT
    rec.add(cents(inv, line.iznbp, "WRBTR", problems));                  // 5 WRBTR
    rec.add(cents(inv, line.iznpor, "VMWST", problems));                 // 6 VMWST
    rec.add(PostingRules::taxCode(line.porStopa, line.bookPosition));    // 7 MWSKZ
    rec.add(PostingFormat::fit(TextUtil::trimBlanks(inv.costcenterId), 10), QStringLiteral("faktura_z.costcenter_id")); // 8 KOSTL
    // The text is not trimmed, so leading blanks stay and count toward the 50.
    rec.add(PostingFormat::fit(line.tekst, 50), QStringLiteral("faktura_s.tekst")); // 9 SGTXT
    rec.add(PostingRules::assignment(inv.pozicija, inv.datumDok), QStringLiteral("faktura_z.pozicija")); // 10 ZUONR
    // Both branches add 26 characters, which keeps AUFNR and the fields after it in place.
    if (r != Decimal(1)) {
        rec.add(cents(inv, PostingRules::kuna(line.iznbp, r), "DMBTR", problems)); // 11 DMBTR
        rec.add(cents(inv, PostingRules::kuna(line.iznpor, r), "MWSTS", problems)); // 12 MWSTS
    } else {
        rec.add(blanks(13));
        rec.add(blanks(13));
    }
    rec.add(blanks(12));                                                 // 13 AUFNR
    rec.add(blanks(10));                                                 // 14 PPRCTR
    rec.add(blanks(6));                                                  // 15 VBUND
    rec.add(blanks(53));                                                 // 16 LEER
}

PostingOutput SapR3File::build(const QList<InvoiceRecord>& invoices) const
{
    // Four records for each invoice is only an estimate for reserving space; more still fit.
    PostingCollector out(invoices.size() * 4);
    for (const InvoiceRecord& inv : invoices) {
        // Only whether there is a scheme counts, not which one. An invoice of another kind is left
        // out without a problem, so a list of none but such invoices gives no records and ok() is
        // still true.
        if (!PostingRules::transferScheme(inv.kind))
            continue;
        PostingRecordText d(PostingRecordText::Layout::Fixed);
        // The record must be filled before append(), which takes its text as it then stands.
        // Amounts are refused here, unencodable characters there.
        writeD(inv, d, out.problems());
        out.append(inv, d, u'Z');
        for (const InvoiceLine& line : inv.lines) {
            PostingRecordText p(PostingRecordText::Layout::Fixed);
            writeP(inv, line, p, out.problems());
            out.append(inv, p, u'S');
        }
    }
    return out.finish();
}

} // namespace interchange
