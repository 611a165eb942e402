/*
 * Checks the fixed-width records that SapR3File builds from invoices: one D record for the
 * receivable, followed by one P record per invoice line. The tests feed fixture invoices, some of
 * them altered, through sap() and cut fields out of the resulting text by position. Amounts are
 * read back as whole cents, which lets the line records be summed and compared with the
 * receivable. A build either yields records or, if a value does not fit the file, an error text
 * and no records at all.
 */
#include "interchange/posting/SapR3File.h"
#include "tests/interchange/posting/PostingFixture.h"

#include <gtest/gtest.h>

using interchange::PostingOutput;
using interchange::SapR3File;
using namespace postingfixture;

namespace {

// The field at `from` (1-based) of the given width.
QString at(const QString& record, int from, int width)
{
    // mid() counts from 0, hence the minus 1. Past the end it returns fewer characters, so a
    // record that is too short fails the comparison.
    return record.mid(from - 1, width);
}

PostingOutput sap(const QList<InvoiceRecord>& invoices)
{
    return SapR3File(slots()).build(invoices);
}

// Sum of the cents in a 13-character amount field; blanks count 0.
long long cents(const QString& field)
{
    // The fields carry cents without a decimal point, so "         4217" is 42.17. toLongLong()
    // also returns 0 for text that is no number, so a garbled field shows up as a wrong sum.
    return field.trimmed().isEmpty() ? 0 : field.trimmed().toLongLong();
}

} // namespace

TEST(SapR3FileTest, FieldsStandAtTheirPositions)
{
    const PostingOutput out = sap({postingfixture::invoices()[1]});   // the euro invoice
    ASSERT_TRUE(out.ok());
    const QString d = out.records[0].docData;
    const QString p = out.records[3].docData;                       // line 3: no scheme, position 3
    // Positions are 1-based and both ends are included, so WRBTR at 94 to 106 is 13 wide. The
    // ranges follow each other without gaps, 1 to 255 for D and 1 to 230 for P, so a field that
    // shifts or changes width breaks its neighbours' rows too. Texts are left-aligned and amounts
    // right-aligned, both filled with blanks.
    const struct {
        const QString* record;
        const char* name;
        int from;
        int to;
        QString value;
    } cases[] = {
        {&d, "SATZA", 1, 1, "D"},
        {&d, "BUKRS", 2, 5, "1680"},
        {&d, "BUDAT", 6, 13, "20090801"},
        {&d, "BLART", 14, 15, "VB"},
        {&d, "BSCHL", 16, 17, "01"},
        {&d, "BLDAT", 18, 25, "20090801"},
        {&d, "BKTXT", 26, 50, QString(25, u' ')},
        {&d, "XBLNR", 51, 66, QStringLiteral("12-09").leftJustified(16)},
        {&d, "ZAHLB", 67, 70, "    "},
        {&d, "ZFBDT", 71, 78, "20090813"},
        {&d, "KTNRA", 79, 88, "100456    "},
        {&d, "WAERS", 89, 93, "EUR  "},
        {&d, "WRBTR", 94, 106, "         4217"},
        {&d, "SGTXT", 107, 156, QStringLiteral("12-09").leftJustified(50)},
        {&d, "ZUONR", 157, 174, QStringLiteral("12-09").leftJustified(18)},
        {&d, "DMBTR", 175, 187, "        31629"},
        {&d, "WSKTO..ZBD2T", 188, 206, QString(19, u' ')},
        {&d, "MWSKZ", 207, 208, "**"},
        {&d, "MANST..VATDATE", 209, 255, QString(47, u' ')},
        {&p, "SATZA", 1, 1, "P"},
        {&p, "BUKRS", 2, 5, "1680"},
        {&p, "BSCHL", 6, 7, "50"},
        {&p, "HKONT", 8, 17, QString(10, u' ')},
        {&p, "WRBTR", 18, 30, "          333"},
        {&p, "VMWST", 31, 43, "           83"},
        {&p, "MWSKZ", 44, 45, "AZ"},
        {&p, "KOSTL", 46, 55, "ST01      "},
        {&p, "SGTXT", 56, 105, QStringLiteral("Osiguranje").leftJustified(50)},
        {&p, "ZUONR", 106, 123, QStringLiteral("45").leftJustified(18)},
        {&p, "DMBTR", 124, 136, "         2498"},
        {&p, "MWSTS", 137, 149, "          623"},
        {&p, "AUFNR..LEER", 150, 230, QString(81, u' ')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(at(*c.record, c.from, c.to - c.from + 1), c.value) << c.name;
    EXPECT_EQ(SapR3File::formatId(), QStringLiteral("SAP_R_3"));
}

TEST(SapR3FileTest, RecordLengthsHoldWhateverTheTexts)
{
    InvoiceRecord r = postingfixture::invoices()[0];
    // The same number goes into three fields of different width: 16 cuts it after "-12345", 18
    // after "-1234567", and 50 leaves it whole. Each field is therefore cut from the full text,
    // not from an already shortened one.
    r.oznDok = QStringLiteral("ABCDEFGHIJ-123456789");   // 20 characters
    r.costcenterId = QStringLiteral("TROSKOVNO-MJESTO-DUGO");
    r.cidVal = QStringLiteral("HRKUNA");
    r.customer->pelucode = QStringLiteral("12345678901234");
    // A line break would split the record, so each one becomes a blank, with \r\n counting as a
    // single break. The replacement comes before the cut to 50, which then ends inside "mnogo".
    // Letters such as ć and Č take one position each.
    r.lines[0].tekst = QStringLiteral("Prvi red\r\nDrugi red\rTreći red\nČetvrti red i još mnogo teksta do kraja");
    r.lines[1].tekst = QString();
    const PostingOutput out = sap({r});
    ASSERT_TRUE(out.ok()) << out.error.toStdString();
    for (const auto& rec : out.records)
        EXPECT_EQ(rec.docData.size(), rec.lvId == u'Z' ? 255 : 230);
    const QString d = out.records[0].docData;
    EXPECT_EQ(at(d, 51, 16), QStringLiteral("ABCDEFGHIJ-12345"));        // XBLNR cut to 16
    EXPECT_EQ(at(d, 107, 50), QStringLiteral("ABCDEFGHIJ-123456789").leftJustified(50));  // SGTXT whole
    EXPECT_EQ(at(d, 157, 18), QStringLiteral("ABCDEFGHIJ-1234567"));      // ZUONR cut to 18
    EXPECT_EQ(at(d, 79, 10), QStringLiteral("1234567890"));
    EXPECT_EQ(at(d, 89, 5), QStringLiteral("HRKUN"));
    const QString p = out.records[1].docData;
    EXPECT_EQ(at(p, 56, 50), QStringLiteral("Prvi red Drugi red Treći red Četvrti red i još mno"));
    EXPECT_EQ(at(p, 46, 10), QStringLiteral("TROSKOVNO-"));
    EXPECT_EQ(at(out.records[2].docData, 56, 50), QString(50, u' '));
}

TEST(SapR3FileTest, KunaLinesAddUpToTheReceivable)
{
    // Rounding each line to kuna can drift from rounding the total. At 7.54321 the bases 0.01 and
    // 0.07 give 0.08 + 0.53 = 0.61, while their sum 0.08 gives 0.60. The small, uneven and
    // negative bases provoke such differences, and the receivable must still equal the sum of its
    // lines to the cent.
    InvoiceRecord r = invoice("1", "SDEVFAKT", "7-13", {2013, 2, 1}, {2013, 2, 1}, {2013, 3, 3}, 30, "978", "EUR",
                              "", "", "");
    r.hnbRate = D("7.543210");
    const char* bases[] = {"0.01", "0.07", "1.13", "13.33", "99.99", "-2.22", "1000.01"};
    for (const char* b : bases) {
        const auto base = D(b);
        const auto tax = (base * D("0.25")).round(2);
        r.lines.append(line("X", "", b, tax.toString(2).toLatin1().constData(),
                            (base + tax).toString(2).toLatin1().constData(), 25, "", 0, "S1", {}));
    }
    for (const InvoiceRecord& inv : {r, postingfixture::invoices()[1]}) {
        const PostingOutput out = sap({inv});
        ASSERT_TRUE(out.ok());
        long long kuna = 0, doc = 0;
        // Record 0 is the receivable and is left out of the sum. In a line record the tax field
        // directly follows the base field, in kuna at 124 and 137, in invoice currency at 18 and
        // 31.
        for (const auto& rec : out.records.mid(1)) {
            kuna += cents(at(rec.docData, 124, 13)) + cents(at(rec.docData, 137, 13));
            doc += cents(at(rec.docData, 18, 13)) + cents(at(rec.docData, 31, 13));
        }
        EXPECT_EQ(kuna, cents(at(out.records[0].docData, 175, 13)));
        EXPECT_EQ(doc, cents(at(out.records[0].docData, 94, 13)));
        // cents() counts blank fields as 0, so without this check a file with no kuna amounts at
        // all would pass as 0 equal to 0.
        EXPECT_NE(kuna, 0);
    }
}

TEST(SapR3FileTest, WithoutHnbRateTheKunaFieldsStayBlank)
{
    InvoiceRecord r = postingfixture::invoices()[1];
    r.hnbRate.reset();
    const PostingOutput out = sap({r});
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(at(out.records[0].docData, 175, 13), QString(13, u' '));
    for (const auto& rec : out.records.mid(1)) {
        // 26 characters from 124 cover both kuna fields, base and tax. They are blank, not zero,
        // while the amount in invoice currency is still written.
        EXPECT_EQ(at(rec.docData, 124, 26), QString(26, u' '));
        EXPECT_NE(at(rec.docData, 18, 13), QString(13, u' '));
    }
}

TEST(SapR3FileTest, RefusesWhatTheFileCannotHold)
{
    struct Case {
        const char* what;
        std::function<void(InvoiceRecord&)> change;
        QString problem;   // empty: written
    };
    // Values are checked as they would be written, after cutting: an ñ as character 51 of the line
    // text does no harm, but the same letter within the first 50 stops the export. The amount
    // 123456789012.34 becomes 14 digits of cents, one more than WRBTR holds; the message shows it
    // with a decimal comma.
    const Case cases[] = {
        {"a letter of the line text", [](InvoiceRecord& r) { r.lines[0].tekst = QStringLiteral("Señal"); },
         QStringLiteral("polje faktura_s.tekst sadrži znak \"ñ\" (U+00F1) koji kodna stranica 1250 nema")},
        {"past the 50 characters nothing is written",
         [](InvoiceRecord& r) { r.lines[0].tekst = QString(50, u'x') + QStringLiteral("ñ"); }, QString()},
        {"the number", [](InvoiceRecord& r) { r.oznDok = QStringLiteral("Nº 5"); },
         QStringLiteral("polje faktura_z.ozn_dok sadrži znak \"º\" (U+00BA) koji kodna stranica 1250 nema")},
        {"the customer's account", [](InvoiceRecord& r) { r.customer->pelucode = QStringLiteral("Ω1"); },
         QStringLiteral("polje imenik.pelucode sadrži znak \"Ω\" (U+03A9) koji kodna stranica 1250 nema")},
        {"a # is only a character here", [](InvoiceRecord& r) { r.lines[0].tekst = QStringLiteral("A#B"); },
         QString()},
        {"an amount past 13 characters",
         [](InvoiceRecord& r) { r.lines[0].iznbp = D("123456789012.34"); },
         QStringLiteral("iznos 123456789012,34 ne stane u polje WRBTR")},
    };
    for (const Case& c : cases) {
        // A new invoice for each case keeps one case's change out of the next.
        InvoiceRecord r = postingfixture::invoices()[0];
        c.change(r);
        const PostingOutput out = sap({r});
        if (c.problem.isEmpty()) {
            EXPECT_TRUE(out.ok()) << c.what;
            continue;
        }
        EXPECT_TRUE(out.records.isEmpty()) << c.what;
        // The problem is listed under the invoice's own number and date. The number is read after
        // the change, so the case that alters it expects "Nº 5" here.
        EXPECT_EQ(out.error, QStringLiteral("Izvoz nije napravljen, ništa nije zapisano:\n- faktura \"%1\" od "
                                            "31.07.2009: %2")
                                 .arg(QString(r.oznDok).trimmed(), c.problem))
            << c.what;
    }
}

TEST(SapR3FileTest, OnlyInvoiceKindsAndEveryLine)
{
    // The credit note is skipped without an error, while the air invoice is written like any other
    // invoice kind.
    InvoiceRecord credit = postingfixture::invoices()[0];
    credit.kind = QStringLiteral("SPEDODO");
    InvoiceRecord air = postingfixture::invoices()[1];
    air.kind = QStringLiteral("AWBDEVFAKT");
    const PostingOutput out = sap({credit, air});
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.records.size(), 7);  // the D record and six lines
    InvoiceRecord empty = postingfixture::invoices()[5];
    const PostingOutput alone = sap({empty});
    ASSERT_EQ(alone.records.size(), 1);
    // An invoice without lines still gets its receivable record, and its amount is a right-aligned
    // 0. Blanks are kept for amounts that cannot be worked out, as with a missing rate.
    EXPECT_EQ(at(alone.records[0].docData, 94, 13), QStringLiteral("            0"));
}
