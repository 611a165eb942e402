/*
 * Checks the way of a shipment's charge lines into invoice items. linesOf reads the memo text into
 * lines without a payer. pick gives them payers from the shipment's parties, proposes the customer
 * and cost centre, and keeps the lines pending under the invoice's key. takeOver then makes items
 * from the pending lines whose payer is the customer, looks up service, tariff and exemption
 * through Codes, and adds the amounts to the totals it is given. No database is needed: shipments
 * are plain records and the codes come from an in-memory fake.
 */
#include "invoices/ChargeLineTransfer.h"
#include "tests/invoices/FakeBoxes.h"

#include <gtest/gtest.h>

using invoices::ChargeLineTransfer;
using invoices::InvoiceTotals;
using invoicestest::dec;
using invoicestest::record;
using platform::Decimal;
using platform::Record;
using platform::Value;

namespace {

// A charge line as the shipment's memo keeps it.
QString line(const char* service, const char* base, const char* marker, const char* contract = "")
{
    // Ten fields, a slash after each, and a carriage return that ends the line. The base is
    // written to the second and the fourth field; the marker stands in the eighth and the contract
    // in the ninth. Numbers use a decimal comma and are padded on the left, texts on the right.
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8/%9/%10/\r")
        .arg(QString::fromLatin1(service).leftJustified(40), QString::fromLatin1(base).rightJustified(16),
             QStringLiteral("0,00").rightJustified(16), QString::fromLatin1(base).rightJustified(16),
             QStringLiteral("0,00").rightJustified(6), QStringLiteral("0,0000").rightJustified(16),
             QStringLiteral("0,0000").rightJustified(16), QString::fromLatin1(marker).leftJustified(20),
             QString::fromLatin1(contract).leftJustified(20), QStringLiteral(".T."));
}

QString pad(const char* key)
{
    return QString::fromLatin1(key).leftJustified(40);
}

// A picked shipment: its parties (partner keys as stored, blank-padded) and lines.
Record shipment(const QString& lines, const char* consignee = "KORISNIK-K")
{
    // A different key in each party slot lets a test tell from the payer which slot a marker was
    // read from. The consignee can be passed blank.
    return record({{"id_pojpos", Value(QStringLiteral("3-0042"))},
                   {"id_uvoz", Value(pad("UVOZNIK-A"))},
                   {"id_koris", Value(pad(consignee))},
                   {"id_posilj", Value(pad("POSILJALAC-S"))},
                   {"id_otpr", Value(pad("OTPREMNIK-B"))},
                   {"id_inootpr", Value(pad("INOOTPREMNIK-I"))},
                   {"obracun", Value(lines)}});
}

// Gives an empty list both when nothing is pending and when the pending list has no lines, so the
// cases below tell those two apart by the customer.
QStringList payers(const ChargeLineTransfer::Picked& p)
{
    QStringList out;
    if (p.pending)
        for (const auto& l : p.pending->lines)
            out << l.payer.trimmed();
    return out;
}

TEST(ChargeLineTransfer, PickGivesPayersCustomerAndCostCentre)
{
    const QString aAndB = line("CARINA", "100,00", "#UVOZNIK#") + line("PRIJEVOZ", "250,50", "#OTPREMNIK#");
    // These lines wait from an earlier pick and have no payers yet. The second value holds the
    // same lines under another invoice's key, so the key alone decides whether they may be used.
    ChargeLineTransfer::Pending earlier{QStringLiteral("INV1"), ChargeLineTransfer::linesOf(line("SKLAD", "5,00", "#KORISNIK#"))};
    ChargeLineTransfer::Pending other{QStringLiteral("INV2"), earlier.lines};
    struct Case {
        const char* name;
        Record shipment;
        bool hasItems;
        std::optional<ChargeLineTransfer::Pending> earlier;
        QStringList payers;
        // No value means the invoice's customer is left as it is; an empty text means it is
        // blanked. Where lines are pending, the customer is the payer of the first line, even if
        // that payer is blank.
        std::optional<QString> customer;
    } cases[] = {
        {"A's line first, B's after", shipment(aAndB), false, std::nullopt, {"UVOZNIK-A", "OTPREMNIK-B"}, pad("UVOZNIK-A")},
        {"every marker of the slots",
         shipment(line("A", "1,00", "#KORISNIK#") + line("B", "1,00", "#INOOTPREMNIK#") + line("C", "1,00", "#POSILJALAC#")),
         false, std::nullopt, {"KORISNIK-K", "INOOTPREMNIK-I", "POSILJALAC-S"}, pad("KORISNIK-K")},
        {"#PRIMATELJ# pays nothing here, so the customer is blank",
         shipment(line("A", "1,00", "#PRIMATELJ#") + line("B", "1,00", "#UVOZNIK#")), false, std::nullopt,
         {"", "UVOZNIK-A"}, QString()},
        {"an unknown marker pays nothing", shipment(line("A", "1,00", "#NEPOZNAT#")), false, std::nullopt, {""}, QString()},
        {"a blank consignee pays a #KORISNIK# line as blank", shipment(line("A", "1,00", "#KORISNIK#"), ""), false,
         std::nullopt, {""}, QString()},
        {"a shipment without lines leaves the customer blank", shipment(QString()), false, std::nullopt, {}, QString()},
        {"stored items: no lines, the customer stays", shipment(aAndB), true, std::nullopt, {}, std::nullopt},
        {"stored items: the lines of an earlier pick get this shipment's payers", shipment(aAndB), true, earlier,
         {"KORISNIK-K"}, pad("KORISNIK-K")},
        {"no stored items: the shipment's lines replace the earlier ones", shipment(aAndB), false, earlier,
         {"UVOZNIK-A", "OTPREMNIK-B"}, pad("UVOZNIK-A")},
        {"lines pending for another invoice are not this one's", shipment(aAndB), true, other, {}, std::nullopt},
        {"a record without charge lines (an invoice header) prepares none",
         record({{"id_kupca", Value(pad("KUPAC"))}, {"id_uvoz", Value(pad("UVOZNIK-A"))}}), false, std::nullopt, {},
         std::nullopt},
        {"no shipment found: the earlier lines lose their payers", Record(), true, earlier, {""}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored items decide the source of the lines. With them, the shipment's own lines are
        // ignored and just an earlier pick for the same invoice gets its payers anew. Without
        // them, the shipment's lines replace whatever was pending.
        const auto p = ChargeLineTransfer::pick(c.shipment, QStringLiteral("3-0042"), QStringLiteral("INV1"), c.hasItems,
                                                c.earlier);
        EXPECT_EQ(payers(p), c.payers);
        // Whether a customer is given at all is compared first and stops the test on a difference,
        // as the values are read right after.
        ASSERT_EQ(p.customer.has_value(), c.customer.has_value());
        if (p.customer) {
            EXPECT_EQ(p.customer->trimmed(), c.customer->trimmed());
        }
        if (p.pending) {
            // Pending lines have to carry the key of the invoice they were picked for, also when
            // they come from the earlier pick.
            EXPECT_EQ(p.pending->headerKey, QStringLiteral("INV1"));
        }
        // The centre depends on the mark alone, so it is the same for all cases, even when no
        // shipment was found.
        EXPECT_EQ(p.costCentre, QStringLiteral("16801233"));
    }
}

TEST(ChargeLineTransfer, ADispatchedShipmentStillPaysByItsOwnParties)
{
    // the foreign invoice swaps consignee and sender in its boxes, not in the slots
    Record r = shipment(line("A", "1,00", "#KORISNIK#") + line("B", "1,00", "#POSILJALAC#"));
    // The operation is added to an otherwise ordinary shipment, so a payer that changed here could
    // come only from pick treating this value specially.
    r.add(QStringLiteral("OPER_ID"), Value(QStringLiteral("IZLAZ")));
    const auto p = ChargeLineTransfer::pick(r, QStringLiteral("5-1"), QStringLiteral("INV1"), false, std::nullopt);
    EXPECT_EQ(payers(p), (QStringList{"KORISNIK-K", "POSILJALAC-S"}));
}

// The part before the first dash is trimmed and cut to three characters; its first character and
// then the cut part follow 168012. So 12345-1 gives 1 and 123, which is 1680121123, and 7 gives 7
// and 7, which is 16801277. An empty mark adds nothing.
TEST(ChargeLineTransfer, CostCentreFromTheMark)
{
    struct { const char* mark; const char* centre; } cases[] = {
        {"3-0042", "16801233"},
        {" 3 -0042", "16801233"},
        {"7", "16801277"},
        {"12-5-1", "168012112"},
        {"12345-1", "1680121123"},
        {"4711", "1680124471"},
        {"ABCDEF-1", "168012AABC"},
        {"", "168012"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChargeLineTransfer::costCentre(QString::fromLatin1(c.mark)), QString::fromLatin1(c.centre)) << c.mark;
}

TEST(ChargeLineTransfer, LinesReadAsTheMemoHoldsThem)
{
    // The extra carriage return makes an empty line between the two charges. It is kept as an
    // entry of its own, so PRIJEVOZ is found at index 2, while the return that closes the text
    // adds no fourth entry.
    const auto lines = ChargeLineTransfer::linesOf(line("CARINA", "1234,56", "#UVOZNIK#", "UGO-1") + QStringLiteral("\r") +
                                                   line("PRIJEVOZ", "-7,5", "#OTPREMNIK#"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].charge.sifra.trimmed(), QStringLiteral("CARINA"));
    EXPECT_EQ(lines[0].charge.ozn_ugo.trimmed(), QStringLiteral("UGO-1"));
    EXPECT_TRUE(lines[0].charge.iznfix);
    EXPECT_EQ(lines[2].charge.iznbp, dec("-7.5"));
    EXPECT_EQ(lines[2].charge.tip_stranke.trimmed(), QStringLiteral("#OTPREMNIK#"));
    for (const auto& l : lines)
        EXPECT_TRUE(l.payer.isEmpty()) << "no payer before the pick";
}

// Stands in for the code tables and returns no value for an unknown code. It compares keys
// exactly, so the codes, which the memo pads to 40 characters, must arrive here trimmed to be
// found.
class FakeCodes : public ChargeLineTransfer::Codes {
public:
    QHash<QString, Service> services;
    QHash<QString, Tariff> tariffs;
    QHash<QString, Exemption> exemptions;
    std::optional<Service> service(const QString& code) override
    {
        // The key is tested first because operator[] on a QHash that is not const would insert an
        // empty entry for a missing code.
        return services.contains(code) ? std::optional(services[code]) : std::nullopt;
    }
    std::optional<Tariff> tariff(const QString& code) override
    {
        return tariffs.contains(code) ? std::optional(tariffs[code]) : std::nullopt;
    }
    std::optional<Exemption> exemption(const QString& code) override
    {
        return exemptions.contains(code) ? std::optional(exemptions[code]) : std::nullopt;
    }
};

// CARINA is taxed and has texts in two languages, IZVOZ has an exemption of 100 % for the tax type
// PDV, and NEPOREZ names a tariff and an exemption that are in neither table. NEPOZNATA is left
// out on purpose, so that a charge line can name a missing service.
FakeCodes codes()
{
    FakeCodes c;
    c.services[QStringLiteral("CARINA")] = {QStringLiteral("Carinjenje"), QString(), QStringLiteral("FAKSTA"),
                                            QStringLiteral("PDV25"),
                                            QStringLiteral("276       /Zollabfertigung/\r826       /Customs clearance/\r")};
    c.services[QStringLiteral("IZVOZ")] = {QStringLiteral("Izvozna deklaracija"), QStringLiteral("IZV"), QString(),
                                           QStringLiteral("PDV25"), QString()};
    c.services[QStringLiteral("NEPOREZ")] = {QStringLiteral("Bez tarife"), QStringLiteral("NEMA"), QString(),
                                             QStringLiteral("NEMA"), QString()};
    c.tariffs[QStringLiteral("PDV25")] = {QStringLiteral("PDV"), dec("25.00")};
    c.exemptions[QStringLiteral("IZV")] = {QStringLiteral("Izvoz roba  "), QStringLiteral("PDV       /100,00/0,00/\r")};
    return c;
}

TEST(ChargeLineTransfer, TheCustomersLinesBecomeTaxedItems)
{
    // Three lines fall to UVOZNIK-A, one to OTPREMNIK-B, and the #PRIMATELJ# line gets a blank
    // payer. The sets do not overlap, so the cases below show which lines a customer takes.
    const QString lines = line("CARINA", "100,00", "#UVOZNIK#") + line("IZVOZ", "40,00", "#OTPREMNIK#") +
                          line("NEPOREZ", "10,00", "#UVOZNIK#") + line("NEPOZNATA", "5,00", "#UVOZNIK#") +
                          line("CARINA", "30,00", "#PRIMATELJ#");
    const auto picked = ChargeLineTransfer::pick(shipment(lines), QStringLiteral("3-1"), QStringLiteral("INV1"), false,
                                                 std::nullopt);
    ASSERT_TRUE(picked.pending);
    InvoiceTotals start;
    // The advance of 20 is part of the totals handed in and has to survive the transfer: it is
    // taken off the amount to pay but not off the invoice total.
    start.setAdvance(dec("20"));
    // For UVOZNIK-A the total is 100 + 25 tax + 10 + 5 = 140.00, as the lines without a tariff
    // carry no tax, and 120.00 is left to pay. The blank customer takes 30 + 7.50 = 37.50. With no
    // line taken, the amount to pay is the advance alone, -20.00.
    struct Case {
        const char* name;
        // Given once padded and once not, as the comparison with the payer must ignore trailing
        // blanks.
        QString customer;
        QStringList services;
        const char* total;
        const char* tax;
        const char* toPay;
    } cases[] = {
        {"the first payer, with a service, a tariff or an exemption not found", pad("UVOZNIK-A"),
         {"CARINA", "NEPOREZ", "NEPOZNATA"}, "140.00", "25.00", "120.00"},
        {"the customer changed before the save: the exempt line of B", QStringLiteral("OTPREMNIK-B"), {"IZVOZ"}, "40.00",
         "0.00", "20.00"},
        {"a blank customer takes the lines without payer", QString(), {"CARINA"}, "37.50", "7.50", "17.50"},
        {"a customer with no line takes nothing", QStringLiteral("DRUGI"), {}, "0.00", "0.00", "-20.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCodes fc = codes();
        const auto t = ChargeLineTransfer::takeOver(*picked.pending, c.customer, fc, {}, start);
        QStringList made;
        for (const auto& it : t.items) {
            made << it.sifra.trimmed();
            EXPECT_EQ(it.id_parent, QStringLiteral("INV1"));
            // Holds for taxed, exempt and unknown services alike: an item's total is its base plus
            // its tax.
            EXPECT_EQ(it.amounts.iznos, it.amounts.iznbp + it.amounts.iznpor);
        }
        EXPECT_EQ(made, c.services);
        EXPECT_EQ(t.totals.uk_iznfak.toString(2), QString::fromLatin1(c.total));
        EXPECT_EQ(t.totals.uk_iznpor.toString(2), QString::fromLatin1(c.tax));
        EXPECT_EQ(t.totals.uk_iznpla.toString(2), QString::fromLatin1(c.toPay));
    }

    FakeCodes fc = codes();
    const auto b = ChargeLineTransfer::takeOver(*picked.pending, QStringLiteral("OTPREMNIK-B"), fc, {}, start);
    ASSERT_EQ(b.items.size(), 1);
    const auto& exempt = b.items[0];
    EXPECT_EQ(exempt.tekst, QStringLiteral("Izvozna deklaracija"));
    EXPECT_EQ(exempt.sifra_por, QStringLiteral("PDV"));
    // The rate stays at 25 although no tax is charged; it is the exempt share of 100 that brings
    // the tax to zero.
    EXPECT_EQ(exempt.por_stopa, Decimal(25));
    EXPECT_EQ(exempt.tx_porosl, QStringLiteral("TEKST=Izvoz roba  ")) << "the exemption's text as stored";
    EXPECT_EQ(exempt.osl_stopa, Decimal(100));
    // Called with false, the record leaves out tekst_dom altogether and does not write it empty.
    const Record row = exempt.record(false);
    EXPECT_FALSE(row.has(u"tekst_dom"));
    EXPECT_FALSE(row.has(u"cijena")) << "no price, quantity, unit or currency";
    EXPECT_EQ(row.get(u"iznbp").number(), dec("40"));

    FakeCodes fa = codes();
    const auto a = ChargeLineTransfer::takeOver(*picked.pending, pad("UVOZNIK-A"), fa, {}, start);
    // Items keep the order of the charge lines, so index 1 is NEPOREZ and index 2 is NEPOZNATA. A
    // failed lookup leaves the item's fields empty but never drops the charge.
    ASSERT_EQ(a.items.size(), 3);
    EXPECT_TRUE(a.items[1].sifra_por.isEmpty()) << "a tariff not found leaves the tax type";
    EXPECT_TRUE(a.items[1].osl_stopa.isZero()) << "an exemption not found leaves the share at 0";
    EXPECT_TRUE(a.items[2].tekst.isEmpty()) << "a service not found: the item still counts";
    EXPECT_EQ(a.items[2].amounts.iznos, dec("5"));
}

TEST(ChargeLineTransfer, TextsInTheInvoiceLanguage)
{
    const auto picked = ChargeLineTransfer::pick(shipment(line("CARINA", "100,00", "#UVOZNIK#")), QStringLiteral("3-1"),
                                                 QStringLiteral("INV1"), false, std::nullopt);
    ASSERT_TRUE(picked.pending);
    struct Case {
        const char* name;
        // The invoice's language code and whether the domestic text is kept beside the translated
        // one. An empty code takes the service's own text. The flag works even without a
        // translation: with 380 both texts are Carinjenje.
        ChargeLineTransfer::Texts texts;
        const char* text;
        const char* domestic;
    } cases[] = {
        {"kuna: the service's text", {QString(), false}, "Carinjenje", ""},
        {"826 with the domestic text kept", {QStringLiteral("826"), true}, "Customs clearance", "Carinjenje"},
        {"826 without it", {QStringLiteral("826"), false}, "Customs clearance", ""},
        {"a language without a text keeps the domestic one", {QStringLiteral("380"), true}, "Carinjenje", "Carinjenje"},
        {"another language of the service", {QStringLiteral("276"), false}, "Zollabfertigung", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCodes fc = codes();
        const auto t = ChargeLineTransfer::takeOver(*picked.pending, pad("UVOZNIK-A"), fc, c.texts, InvoiceTotals());
        ASSERT_EQ(t.items.size(), 1);
        EXPECT_EQ(t.items[0].tekst, QString::fromLatin1(c.text));
        EXPECT_EQ(t.items[0].tekst_dom, QString::fromLatin1(c.domestic));
    }
}

} // namespace
