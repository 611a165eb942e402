/*
 * Checks how invoices become posting records: a packet is made from a format version, posting
 * slots and a date, and build() turns a batch of invoices into headers with numbered postings, or
 * into an error and no records. Several tests change one thing in a fixture invoice and read the
 * result back by field number through fields(). Two also go below build(): InvoiceTotals::of()
 * gives the sums behind the header, and groups() the postings before they are written as records.
 * The refusal tests compare the whole message, because one bad invoice keeps the entire batch out.
 */
#include "interchange/posting/InvoiceTotals.h"
#include "interchange/posting/OrbikasPacket.h"
#include "tests/interchange/posting/PostingFixture.h"

#include <gtest/gtest.h>

using interchange::InvoiceTotals;
using interchange::OrbikasPacket;
using interchange::PostingGroup;
using interchange::PostingOutput;
using interchange::PostingSlots;
using namespace postingfixture;

namespace {

using Version = OrbikasPacket::Version;

// The date is the fixture's fixed today(), not the clock. A test that needs other schemes passes
// its own slots.
OrbikasPacket packet(Version v = Version::V1_0, PostingSlots s = slots())
{
    return OrbikasPacket(v, std::move(s), today());
}

// The fields of a record, 1-based: fields(r)[1] is field 1.
QStringList fields(const QString& record)
{
    // A record "A#B#" splits into "A", "B" and an empty tail, which shows that the last field is
    // closed as well. The tail becomes "(record)", so reading one field too far does not pass for
    // an empty field, and the empty string put in front moves field 1 to index 1.
    QStringList f = record.split(u'#');
    EXPECT_EQ(f.last(), QString());  // every field is followed by "#"
    f.last() = QStringLiteral("(record)");
    f.prepend(QString());
    return f;
}

InvoiceRecord kunaInvoice()
{
    // invoices() builds its list anew on each call, so a test may change this copy freely.
    return postingfixture::invoices()[0];
}

// One line per group, with the amounts in kuna, in the document currency and, last, the tax base
// in kuna.
QStringList shown(const QList<PostingGroup>& groups)
{
    QStringList out;
    for (const PostingGroup& g : groups)
        out << QStringLiteral("%1 %2 %3: %4 / %5 / %6")
                   .arg(g.kind, g.account, g.side, g.kuna.toString(2), g.doc.toString(2), g.base.toString(2));
    return out;
}

} // namespace

TEST(OrbikasPacketTest, EveryHeaderHas61AndEveryPosting36Fields)
{
    const PostingOutput out = packet().build(postingfixture::invoices());
    ASSERT_TRUE(out.ok());
    // build() refuses a "#" inside a value, so the count of "#" is the count of fields.
    for (const auto& r : out.records)
        EXPECT_EQ(r.docData.count(u'#'), r.lvId == u'Z' ? 61 : 36) << r.docData.left(40).toStdString();
}

TEST(OrbikasPacketTest, HeaderFieldsFollowTheirSources)
{
    struct Case {
        const char* what;
        std::function<void(InvoiceRecord&)> change;
        int field;
        QString value;
    };
    // At rate 6 the document total 125,00 + 45,20 + 10,00 = 180,20 becomes 1081,20 kuna. The
    // number goes trimmed into field 6 but rewritten into field 8: two places after the "-" stands
    // a blank, hence the 0 in "S0-X".
    const Case cases[] = {
        {"number trimmed", [](InvoiceRecord& r) { r.oznDok = QStringLiteral("  X-1   "); }, 6, QStringLiteral("X-1")},
        {"number rewritten", [](InvoiceRecord& r) { r.oznDok = QStringLiteral("  X-1   "); }, 8, QStringLiteral("S0-X")},
        {"empty due date", [](InvoiceRecord& r) { r.datumVal = QDate(); }, 11, QStringLiteral("        ")},
        {"foreign currency code", [](InvoiceRecord& r) { r.nidVal = QStringLiteral("840"); r.hnbRate = D("6"); },
         17, QStringLiteral("840")},
        {"kuna at rate 6", [](InvoiceRecord& r) { r.nidVal = QStringLiteral("840"); r.hnbRate = D("6"); }, 15,
         QStringLiteral("1081,20")},
        {"document currency", [](InvoiceRecord& r) { r.nidVal = QStringLiteral("840"); r.hnbRate = D("6"); }, 16,
         QStringLiteral("180,20")},
        {"address breaks", [](InvoiceRecord& r) { r.customer->sjedadr = QStringLiteral("a\rb\nc\r\nd"); }, 43,
         QStringLiteral("a b c d")},
        {"name trimmed", [](InvoiceRecord& r) { r.customer->naziv = QStringLiteral("  Ime  "); }, 37,
         QStringLiteral("Ime")},
        {"country trimmed", [](InvoiceRecord& r) { r.customer->sifDrzave = QStringLiteral(" 191 "); }, 41,
         QStringLiteral("191")},
        {"postcode twice", [](InvoiceRecord& r) { r.customer->sjedpb = QStringLiteral("10 000"); }, 58,
         QStringLiteral("10 000")},
        {"place as name for print", [](InvoiceRecord& r) { r.customer->sjedmje = QStringLiteral("Sisak "); }, 59,
         QStringLiteral("Sisak")},
        {"no customer: kind", [](InvoiceRecord& r) { r.customer.reset(); }, 38, QStringLiteral("S")},
        {"no customer: VAT type", [](InvoiceRecord& r) { r.customer.reset(); }, 40, QStringLiteral("NE")},
        {"no customer: key", [](InvoiceRecord& r) { r.customer.reset(); }, 60, QString()},
        {"no customer: mode", [](InvoiceRecord& r) { r.customer.reset(); }, 61, QStringLiteral("SCRIPT")},
    };
    for (const Case& c : cases) {
        InvoiceRecord r = kunaInvoice();
        c.change(r);
        const PostingOutput out = packet().build({r});
        // A refused export has no records, so the test must stop here before first() is called on
        // an empty list.
        ASSERT_TRUE(out.ok()) << c.what << out.error.toStdString();
        EXPECT_EQ(fields(out.records.first().docData).value(c.field), c.value) << c.what;
    }
}

// Position 0 splits by rate into taxable and zero-rate base, positions 1 to 5 have a sum each, and
// position 7 counts in the gross sums only. The seven partial sums all differ, so two that were
// swapped would show.
TEST(OrbikasPacketTest, TotalsSplitByPositionAndRate)
{
    InvoiceRecord r = invoice("1", "SDEVFAKT", "1-1", {2009, 8, 1}, {}, {}, 0, "978", "EUR", "", "", "");
    r.hnbRate = D("7.5");
    r.lines = {line("A", "", "10.01", "2.50", "12.51", 25, "", 0, "", {}),   // taxable: 75,08 + 18,75
               line("B", "", "1.11", "0.00", "1.11", 0, "", 0, "", {}),     // zero rate: 8,33 (8,325)
               line("C", "", "2.00", "0.00", "2.00", 25, "NP", 1, "", {}),  // 15,00
               line("D", "", "3.00", "0.00", "3.00", 0, "IZV", 2, "", {}),  // 22,50
               line("E", "", "4.00", "0.00", "4.00", 25, "OST", 3, "", {}), // 30,00
               line("F", "", "5.00", "0.00", "5.00", 25, "TUZ", 4, "", {}), // 37,50
               line("G", "", "6.00", "0.00", "6.00", 0, "NPE", 5, "", {}),  // 45,00
               line("H", "", "7.00", "1.00", "8.00", 25, "ODD", 7, "", {})}; // 52,50 + 7,50: gross only
    const InvoiceTotals t = InvoiceTotals::of(r);
    EXPECT_EQ(t.taxableBase, D("75.08"));
    EXPECT_EQ(t.zeroRateBase, D("8.33"));
    EXPECT_EQ(t.byPosition[1], D("15.00"));
    EXPECT_EQ(t.byPosition[2], D("22.50"));
    EXPECT_EQ(t.byPosition[3], D("30.00"));
    EXPECT_EQ(t.byPosition[4], D("37.50"));
    EXPECT_EQ(t.byPosition[5], D("45.00"));
    // Each amount is rounded to kuna by itself and then added, which gives 312,16. Converting the
    // document total instead, 41,62 at 7,5, would give 312,15.
    EXPECT_EQ(t.grossKuna, D("75.08") + D("18.75") + D("8.33") + D("15") + D("22.5") + D("30") + D("37.5") +
                               D("45") + D("52.5") + D("7.5"));
    EXPECT_EQ(t.grossDoc, D("41.62"));

    const QStringList f = fields(packet().build({r}).records.first().docData);
    EXPECT_EQ(f[15], QStringLiteral("312,16"));
    // Fields 23, 25, 26, 35 and 36 carry positions 1 to 5, field 24 the taxable base and field 27
    // the zero-rate base.
    EXPECT_EQ(f[23] + u' ' + f[24] + u' ' + f[25] + u' ' + f[26] + u' ' + f[27] + u' ' + f[35] + u' ' + f[36],
              QStringLiteral("15,00 75,08 22,50 30,00 8,33 37,50 45,00"));
}

// Amounts add up per kind, account and side, and another side or account alone opens a second
// group. IZNBP posts the base of a line, IZNPOR its tax and IZNUK its total. At rate 2 one line
// gives 20,00, 5,00 and 25,00 kuna, so two lines under K make 40,00 on 750 and 50,00 on 120.
TEST(OrbikasPacketTest, PostingGroupsBySlot)
{
    struct Case {
        const char* what;
        QList<interchange::PostingSchemeRow> schemes;
        QStringList lineSchemes;   // one line each of base 10,00 and tax 2,50 at rate 2
        QStringList groups;
    };
    // Only tax groups fill the third amount: two taxes of 5,00 kuna carry their base of 40,00.
    // Kinds are compared with their case, so "iznbp" is unknown. Groups follow the lines and then
    // the slots, not the scheme list: B's groups come first although A is the first row.
    const Case cases[] = {
        {"a scheme shared by two lines",
         {{"K", {"IZNBP", "IZNUK", ""}, {"750", "120", ""}, {"P", "D", ""}}},
         {"K", "K"},
         {"IZNBP 750 P: 40.00 / 20.00 / 0.00", "IZNUK 120 D: 50.00 / 25.00 / 0.00"}},
        {"the side alone makes two groups",
         {{"K", {"IZNBP", "IZNBP", ""}, {"750", "750", ""}, {"P", "D", ""}}},
         {"K"},
         {"IZNBP 750 P: 20.00 / 10.00 / 0.00", "IZNBP 750 D: 20.00 / 10.00 / 0.00"}},
        {"two base accounts both post",
         {{"K", {"IZNBP", "IZNBP", ""}, {"750", "751", ""}, {"P", "P", ""}}},
         {"K"},
         {"IZNBP 750 P: 20.00 / 10.00 / 0.00", "IZNBP 751 P: 20.00 / 10.00 / 0.00"}},
        {"tax with its base",
         {{"T", {"IZNPOR", "", ""}, {"240", "", ""}, {"P", "", ""}}},
         {"T", "T"},
         {"IZNPOR 240 P: 10.00 / 5.00 / 40.00"}},
        {"blank and unknown kinds post nothing",
         {{"K", {"", "IZNOS", "iznbp"}, {"750", "751", "752"}, {"P", "P", "P"}}},
         {"K"},
         {}},
        {"a code that names no row posts nothing",
         {{"K", {"IZNBP", "", ""}, {"750", "", ""}, {"P", "", ""}}},
         {"NEMA", ""},
         {}},
        {"groups in the order they first occur",
         {{"A", {"IZNUK", "", ""}, {"120", "", ""}, {"D", "", ""}},
          {"B", {"IZNBP", "IZNUK", ""}, {"750", "120", ""}, {"P", "D", ""}}},
         {"B", "A"},
         {"IZNBP 750 P: 20.00 / 10.00 / 0.00", "IZNUK 120 D: 50.00 / 25.00 / 0.00"}},
        {"two rows under one code both post",
         {{"K", {"IZNBP", "", ""}, {"750", "", ""}, {"P", "", ""}},
          {"K", {"IZNBP", "", ""}, {"760", "", ""}, {"P", "", ""}}},
         {"K"},
         {"IZNBP 750 P: 20.00 / 10.00 / 0.00", "IZNBP 760 P: 20.00 / 10.00 / 0.00"}},
    };
    for (const Case& c : cases) {
        InvoiceRecord r = invoice("1", "SDEVFAKT", "1-1", {2009, 8, 1}, {}, {}, 0, "978", "EUR", "", "", "");
        r.hnbRate = D("2");
        for (const QString& s : c.lineSchemes)
            r.lines.append(line("X", "", "10.00", "2.50", "12.50", 25, "", 0, s.toLatin1().constData(), {}));
        EXPECT_EQ(shown(packet(Version::V1_0, PostingSlots(c.schemes)).groups(r)), c.groups) << c.what;
    }
}

// The header is number 1. Schemes S1 and S2 give four groups, on 750, 120, 751 and 240; the
// repeated base slot of S2 and the third line, which uses S1 again, add no record, so there are
// five in all.
TEST(OrbikasPacketTest, PostingRecordsNumberedFromTwo)
{
    const PostingOutput out = packet().build({kunaInvoice()});
    ASSERT_EQ(out.records.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(fields(out.records[i].docData)[3], QString::number(i + 1));
}

TEST(OrbikasPacketTest, Version11TakesTheServicesSchemeAfterItChanged)
{
    // stored with S1 when the invoice was made; the service names S2 now
    InvoiceRecord r = kunaInvoice();
    r.lines = {line("PRIJEVOZ", "", "100.00", "25.00", "125.00", 25, "", 0, "S1", QStringLiteral("S2"))};
    QStringList v10, v11;
    // mid(1) leaves out the header. It returns a list of its own, which the loop keeps alive after
    // the packet's output is gone.
    for (const auto& rec : packet(Version::V1_0).build({r}).records.mid(1))
        v10 << fields(rec.docData)[2];
    for (const auto& rec : packet(Version::V1_1).build({r}).records.mid(1))
        v11 << fields(rec.docData)[2];
    // Base and total slots appear as "P" and the account, but the tax slot gives the tax scheme
    // valid on the invoice date, here PO-T2200 for 31 July 2009.
    EXPECT_EQ(v10, QStringList({"P750", "P120"}));
    EXPECT_EQ(v11, QStringList({"P751", "PO-T2200"}));
    EXPECT_EQ(OrbikasPacket::formatId(Version::V1_0), QStringLiteral("ORBIKAS_1_0"));
    EXPECT_EQ(OrbikasPacket::formatId(Version::V1_1), QStringLiteral("ORBIKAS_1_1"));
}

// Kinds without a transfer scheme are skipped and are no error: all five records come from the air
// invoice, one header and four groups. Its kind picks ZOR_RACINO, while docTypeId is handed
// through from the invoice.
TEST(OrbikasPacketTest, OnlyInvoiceKindsGiveRecords)
{
    InvoiceRecord credit = kunaInvoice();
    credit.kind = QStringLiteral("SPEDODO");
    InvoiceRecord shipment = kunaInvoice();
    shipment.kind = QStringLiteral("ZBPOS");
    InvoiceRecord air = postingfixture::invoices()[1];
    air.kind = QStringLiteral("AWBDEVFAKT");
    air.docTypeId = QStringLiteral("ADEVFAKT");
    const PostingOutput out = packet().build({credit, shipment, air});
    ASSERT_TRUE(out.ok());
    ASSERT_EQ(out.records.size(), 5);
    EXPECT_EQ(fields(out.records[0].docData)[1], QStringLiteral("ZOR_RACINO"));
    EXPECT_EQ(out.records[0].docTypeId, QStringLiteral("ADEVFAKT"));
    EXPECT_TRUE(packet().build({}).records.isEmpty());
}

// Both invoices that lack a needed rate are reported, in batch order, not just the first one. The
// good invoices around them give no records either. The message names the currency by cidVal.
TEST(OrbikasPacketTest, ForeignInvoiceWithoutHnbRateStopsTheExport)
{
    const auto all = postingfixture::invoices();
    InvoiceRecord withRate = all[1];
    InvoiceRecord before = all[1];          // dated before any list
    before.oznDok = QStringLiteral("13-09");
    before.datumDok = QDate(2001, 1, 2);
    before.hnbRate.reset();
    InvoiceRecord dollars = all[1];         // a list without the currency
    dollars.oznDok = QStringLiteral("14-09");
    dollars.nidVal = QStringLiteral("840");
    dollars.cidVal = QStringLiteral("USD");
    dollars.hnbRate.reset();
    InvoiceRecord kuna = all[0];            // kuna needs no rate
    kuna.hnbRate.reset();

    const PostingOutput out = packet().build({withRate, before, kuna, dollars});
    EXPECT_FALSE(out.ok());
    EXPECT_TRUE(out.records.isEmpty());
    EXPECT_EQ(out.error, QStringLiteral("Izvoz nije napravljen, ništa nije zapisano:\n"
                                        "- faktura \"13-09\" od 02.01.2001: nema tečaja HNB-a za valutu EUR na datum "
                                        "računa\n"
                                        "- faktura \"14-09\" od 01.08.2009: nema tečaja HNB-a za valutu USD na datum "
                                        "računa"));
    EXPECT_TRUE(packet().build({withRate, kuna}).ok());
}

// A "#" in a value would shift all later fields of its record. The message names the source as
// table and column, and its whole text is compared, so a second complaint about the same value
// would fail too.
TEST(OrbikasPacketTest, ValuesTheFileCannotHoldRefuseTheExport)
{
    struct Case {
        const char* what;
        std::function<void(InvoiceRecord&)> change;
        QString problem;
    };
    // The emoji takes two UTF-16 units in a QString, yet the message must name it as one
    // character, U+1F600.
    const Case cases[] = {
        {"# in the name", [](InvoiceRecord& r) { r.customer->naziv = QStringLiteral("A#B"); },
         QStringLiteral("polje imenik.naziv sadrži znak \"#\", koji dijeli polja zapisa")},
        {"# in the address", [](InvoiceRecord& r) { r.customer->sjedadr = QStringLiteral("Ilica 1#3"); },
         QStringLiteral("polje imenik.sjedadr sadrži znak \"#\", koji dijeli polja zapisa")},
        {"# in the number", [](InvoiceRecord& r) { r.oznDok = QStringLiteral("12#09"); },
         QStringLiteral("polje faktura_z.ozn_dok sadrži znak \"#\", koji dijeli polja zapisa")},
        {"# in the position", [](InvoiceRecord& r) { r.pozicija = QStringLiteral("XY#1"); },
         QStringLiteral("polje faktura_z.pozicija sadrži znak \"#\", koji dijeli polja zapisa")},
        {"# in an account", [](InvoiceRecord& r) { r.lines = {line("X", "", "1", "0", "1", 0, "", 0, "H", {})}; },
         QStringLiteral("polje sch_knj.izn_konto sadrži znak \"#\", koji dijeli polja zapisa")},
        {"a letter not in code page 1250", [](InvoiceRecord& r) { r.customer->naziv = QStringLiteral("Muñoz"); },
         QStringLiteral("polje imenik.naziv sadrži znak \"ñ\" (U+00F1) koji kodna stranica 1250 nema")},
        {"an emoji", [](InvoiceRecord& r) { r.customer->tel2 = QStringLiteral("01 😀"); },
         QStringLiteral("polje imenik.tel_2 sadrži znak \"😀\" (U+1F600) koji kodna stranica 1250 nema")},
    };
    // Scheme H holds the bad account. It can join the fixture's schemes for all cases, since only
    // the line of one case names it.
    PostingSlots withHash(schemes() << interchange::PostingSchemeRow{"H", {"IZNBP", "", ""}, {"75#0", "", ""},
                                                                      {"P", "", ""}});
    for (const Case& c : cases) {
        InvoiceRecord r = kunaInvoice();
        c.change(r);
        // A good invoice stands in front of the bad one, so any record kept from it would show.
        const PostingOutput out = packet(Version::V1_0, withHash).build({kunaInvoice(), r});
        EXPECT_TRUE(out.records.isEmpty()) << c.what;
        const QString number = QString(r.oznDok).trimmed();
        EXPECT_EQ(out.error, QStringLiteral("Izvoz nije napravljen, ništa nije zapisano:\n- faktura \"%1\" od "
                                            "31.07.2009: %2")
                                 .arg(number, c.problem))
            << c.what;
    }
    // a value of 1250's own letters passes
    InvoiceRecord r = kunaInvoice();
    r.customer->naziv = QStringLiteral("ČĆŽŠĐ čćžšđ „–”");
    EXPECT_TRUE(packet().build({r}).ok());
}
