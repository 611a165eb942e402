/*
 * Checks the book of issued invoices, which turns invoice headers and their items into one row per
 * invoice. Criteria decides which headers count, by period, ticked kinds and the prefix of the
 * key. build() then sums each invoice's items into seven base columns, chosen by the book position
 * of the exemption or else by the tax rate, applies the header's sign, and sorts. The tests share
 * one period and one table of positions, and vary headers, items or criteria around them.
 */
#include "interchange/registers/IssuedInvoicesBook.h"

#include <gtest/gtest.h>

using interchange::InvoiceHeaderRow;
using interchange::InvoiceItemRow;
using interchange::IssuedInvoiceRow;
using interchange::IssuedInvoicesBook;
using platform::Decimal;
using Criteria = IssuedInvoicesBook::Criteria;

namespace {

const QDate From(2009, 7, 1), To(2009, 7, 31);

// For literals only: the result of parse() is dereferenced without a test, so the text has to be a
// number.
Decimal D(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

// July 2009, installation 01, no box ticked. Keys in the tests below must begin with 01 to be
// taken, unless the test changes the criteria.
Criteria period()
{
    Criteria c;
    c.from = From;
    c.to = To;
    c.databaseId = QStringLiteral("01");
    return c;
}

// The kind is filled with blanks to 10 characters, so every test that goes through this helper
// also relies on padded kinds being recognised. The sign is 1 by default; the credit note that
// must count negative passes -1.
InvoiceHeaderRow header(const char* key, const char* kind, QDate date, const char* number = "1-09",
                        const char* currency = "191", int sign = 1)
{
    InvoiceHeaderRow h;
    h.uqId = QString::fromLatin1(key);
    h.itemId = QString::fromLatin1(kind).leftJustified(10, u' ');
    h.operSign = sign;
    h.oznDok = QString::fromLatin1(number);
    h.datumDok = date;
    h.nidVal = QString::fromLatin1(currency);
    return h;
}

// The third amount is worked out as base plus tax, so an item made here cannot contradict itself.
InvoiceItemRow item(const char* parent, const char* base, const char* tax, const char* rate, const char* exemption)
{
    const Decimal b = D(base), t = D(tax);
    return {QString::fromLatin1(parent), b, t, b + t, D(rate), QString::fromLatin1(exemption)};
}

// Exemption id to book position. 1 to 5 lead to nepodpdv, oslpdvizv, oslpdvost, oslpdvtuz and
// nijepdvel, in that order. NULA stands for an exemption that is listed but has no position, which
// is a different case from an id that is not in the table.
const QHash<QString, int> Positions = {{"NP", 1}, {"IZV", 2}, {"OST", 3}, {"TUZ", 4}, {"NPE", 5}, {"NULA", 0}};

QStringList keys(const QList<IssuedInvoiceRow>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out << r.uqId;
    return out;
}

} // namespace

TEST(IssuedInvoicesBookTest, KindsOfTheTickedBoxes)
{
    // The kinds come in the fixed order air, other, sea. With no box ticked the list is empty,
    // which takes() treats as no restriction and not as nothing allowed.
    const struct {
        bool air, other, sea;
        QStringList kinds;
    } cases[] = {
        {false, false, false, {}},
        {true, false, false, {"AWBFAKT", "AWBDEVFAKT"}},
        {false, true, false, {"SPEDFAKT", "SDEVFAKT"}},
        {false, false, true, {"WWBFAKT", "WWBDEVFAKT"}},
        {true, false, true, {"AWBFAKT", "AWBDEVFAKT", "WWBFAKT", "WWBDEVFAKT"}},
        {true, true, true, {"AWBFAKT", "AWBDEVFAKT", "SPEDFAKT", "SDEVFAKT", "WWBFAKT", "WWBDEVFAKT"}},
    };
    for (const auto& c : cases) {
        Criteria k = period();
        k.air = c.air;
        k.other = c.other;
        k.sea = c.sea;
        EXPECT_EQ(k.kinds(), c.kinds) << c.air << c.other << c.sea;
    }
}

TEST(IssuedInvoicesBookTest, WhichInvoicesItTakes)
{
    struct Case {
        const char* what;
        std::function<void(Criteria&)> boxes;
        InvoiceHeaderRow h;
        bool taken;
    };
    auto none = [](Criteria&) {};
    auto sea = [](Criteria& c) { c.sea = true; };
    auto seaAir = [](Criteria& c) { c.sea = c.air = true; };
    auto other = [](Criteria& c) { c.other = true; };
    auto all = [](Criteria& c) { c.allBranches = true; };
    // Once a box is ticked, only the listed kinds pass: the credit note goes in with no box, but
    // not with sea and air. The installation id must stand at the very start of the key;
    // "1010000001" contains 01 from its second character and is refused.
    const Case cases[] = {
        {"first day", none, header("0100000001", "SPEDFAKT", From), true},
        {"last day", none, header("0100000001", "SPEDFAKT", To), true},
        {"the day after", none, header("0100000001", "SPEDFAKT", To.addDays(1)), false},
        {"no box: a credit note", none, header("0100000001", "SPEDODO", From), true},
        {"no box: any kind", none, header("0100000001", "XYZ", From), true},
        {"sea: sea invoice in kuna", sea, header("0100000001", "WWBFAKT", From), true},
        {"sea: foreign sea invoice", sea, header("0100000001", "WWBDEVFAKT", From), true},
        {"sea: air invoice", sea, header("0100000001", "AWBFAKT", From), false},
        {"sea and air: air invoice", seaAir, header("0100000001", "AWBDEVFAKT", From), true},
        {"sea and air: credit note", seaAir, header("0100000001", "SPEDODO", From), false},
        {"other: road invoice", other, header("0100000001", "SDEVFAKT", From), true},
        {"another installation", none, header("0200000001", "SPEDFAKT", From), false},
        {"all branches", all, header("0200000001", "SPEDFAKT", From), true},
        {"the id is a prefix of the key exactly", none, header("1010000001", "SPEDFAKT", From), false},
    };
    for (const Case& c : cases) {
        Criteria k = period();
        c.boxes(k);
        EXPECT_EQ(k.takes(c.h), c.taken) << c.what;
    }
    Criteria k = period();
    k.databaseId = QStringLiteral(" 01 ");
    // The id is trimmed before it is compared, otherwise " 01 " would match no key. An empty
    // prefix comes from either an empty id or allBranches, and both switch the installation test
    // off.
    EXPECT_EQ(k.keyPrefix(), QStringLiteral("01"));
    k.databaseId = QString();
    EXPECT_EQ(k.keyPrefix(), QString());
    EXPECT_TRUE(k.takes(header("ZZ00000001", "SPEDFAKT", From)));  // an empty id keeps every invoice
    k = period();
    k.allBranches = true;
    EXPECT_EQ(k.keyPrefix(), QString());
    k = period();
    // The header lies on the first day of the real period, so the empty result comes from the
    // reversed dates alone.
    std::swap(k.from, k.to);
    EXPECT_TRUE(IssuedInvoicesBook::build({header("0100000001", "SPEDFAKT", From)}, {}, Positions, k).isEmpty());
}

TEST(IssuedInvoicesBookTest, BaseByBookPositionAndRate)
{
    // The bases are powers of two, so a column's total shows exactly which items went into it: 129
    // can only be 1 + 128, and 258 only 2 + 256. A position from 1 to 5 takes precedence over the
    // rate, so the NP item at 25 % lands in nepodpdv and not in osnovica. Without such a position
    // a rate above 0 leads to osnovica and a rate of 0 to stopanula.
    const QList<InvoiceItemRow> items = {
        item("01A", "1.00", "0.25", "25", ""),      // osnovica
        item("01A", "2.00", "0.00", "0", ""),       // stopanula
        item("01A", "4.00", "0.00", "25", "NP"),    // nepodpdv
        item("01A", "8.00", "0.00", "0", "IZV"),    // oslpdvizv
        item("01A", "16.00", "0.00", "0", "OST"),   // oslpdvost
        item("01A", "32.00", "0.00", "25", "TUZ"),  // oslpdvtuz
        item("01A", "64.00", "0.00", "0", "NPE"),   // nijepdvel
        item("01A", "128.00", "16.64", "13", "XX"), // no exemption row: by its rate, osnovica
        item("01A", "256.00", "0.00", "0", "NULA"), // a row without position: by its rate, stopanula
        item("02B", "999.00", "0.00", "0", ""),     // another installation's invoice
    };
    const auto rows = IssuedInvoicesBook::build(
        {header("01A", "SPEDFAKT", From), header("02B", "SPEDFAKT", From)}, items, Positions, period());
    // The header of 02B is refused by its key, and its item disappears with it: 999.00 shows up in
    // no total.
    ASSERT_EQ(rows.size(), 1);
    const IssuedInvoiceRow& r = rows[0];
    EXPECT_EQ(r.osnovica, D("129.00"));
    EXPECT_EQ(r.stopanula, D("258.00"));
    EXPECT_EQ(r.nepodpdv, D("4.00"));
    EXPECT_EQ(r.oslpdvizv, D("8.00"));
    EXPECT_EQ(r.oslpdvost, D("16.00"));
    EXPECT_EQ(r.oslpdvtuz, D("32.00"));
    EXPECT_EQ(r.nijepdvel, D("64.00"));
    // Tax is summed over all items whatever their column: 0.25 + 16.64 = 16.89. With the bases of
    // 511.00 that makes the 527.89 of iznos.
    EXPECT_EQ(r.iznpor, D("16.89"));
    EXPECT_EQ(r.iznos, D("527.89"));
    // the seven base columns add up to the items' base
    EXPECT_EQ(r.osnovica + r.stopanula + r.nepodpdv + r.oslpdvizv + r.oslpdvost + r.oslpdvtuz + r.nijepdvel,
              D("511.00"));
    // the last item read
    EXPECT_EQ(r.porStopa, D("0"));
    // Rate, exemption and position describe a single item, not the invoice, so the order in which
    // items arrive decides what stands here.
    EXPECT_EQ(r.idPorosl, QStringLiteral("NULA"));
    EXPECT_EQ(r.knjfaktpoz, 0);
}

TEST(IssuedInvoicesBookTest, CreditNoteStandsNegative)
{
    // Items carry positive amounts, and the header's sign turns them: 40 + 10 and 2 + 0 give
    // -52.00. Sums and base columns are negated, but the position stays 2 and does not become -2.
    // The ordinary invoice of 125.00 and this credit then add up to 73.00.
    const QList<InvoiceHeaderRow> headers = {header("01I", "SPEDFAKT", From, "5-09"),
                                             header("01O", "SPEDODO", From.addDays(1), "1-09", "191", -1)};
    const QList<InvoiceItemRow> items = {item("01I", "100.00", "25.00", "25", ""),
                                         item("01O", "40.00", "10.00", "25", ""),
                                         item("01O", "2.00", "0.00", "0", "IZV")};
    const auto rows = IssuedInvoicesBook::build(headers, items, Positions, period());
    ASSERT_EQ(rows.size(), 2);
    const IssuedInvoiceRow& credit = rows[1];
    EXPECT_EQ(credit.iznos, D("-52.00"));
    EXPECT_EQ(credit.iznpor, D("-10.00"));
    EXPECT_EQ(credit.osnovica, D("-40.00"));
    EXPECT_EQ(credit.oslpdvizv, D("-2.00"));
    EXPECT_EQ(credit.porStopa, D("0"));            // rates and positions keep their sign
    EXPECT_EQ(credit.knjfaktpoz, 2);
    EXPECT_EQ(rows[0].iznos + credit.iznos, D("73.00"));  // the sums are net
}

TEST(IssuedInvoicesBookTest, InvoiceWithoutItemsAndTheHeaderColumns)
{
    InvoiceHeaderRow h = header("01E", "AWBFAKT", To, "9-09", "978");
    h.pozicija = QStringLiteral("ZG-09-1");
    h.idKupca = QStringLiteral("KUPAC1");
    // 30 characters followed by 300 x make 330, well past the 240 that kupac keeps. The line break
    // inside the text is preserved.
    h.txKupca = QStringLiteral("NAZIV=Kupac d.o.o.\r\nPOR_BR=123") + QString(300, u'x');
    h.kidVal = QStringLiteral("EUR");
    // The only item belongs to another key, so the invoice has none. It still gets a row, with
    // amounts of zero and an empty exemption, because rows come from headers and not from items.
    const auto rows = IssuedInvoicesBook::build({h}, {item("01X", "1", "0", "0", "")}, Positions, period());
    ASSERT_EQ(rows.size(), 1);
    const IssuedInvoiceRow& r = rows[0];
    EXPECT_EQ(r.iznos, D("0"));
    EXPECT_EQ(r.iznpor, D("0"));
    EXPECT_EQ(r.osnovica + r.stopanula + r.nepodpdv + r.oslpdvizv + r.oslpdvost + r.oslpdvtuz + r.nijepdvel,
              D("0"));
    EXPECT_EQ(r.porStopa, D("0"));
    EXPECT_EQ(r.idPorosl, QString());
    EXPECT_EQ(r.knjfaktpoz, 0);
    EXPECT_EQ(r.uqId, QStringLiteral("01E"));
    EXPECT_EQ(r.datumDok, To);
    EXPECT_EQ(r.oznDok, QStringLiteral("9-09"));
    EXPECT_EQ(r.pozicija, QStringLiteral("ZG-09-1"));
    EXPECT_EQ(r.idKupca, QStringLiteral("KUPAC1"));
    EXPECT_EQ(r.kupac.size(), 240);
    EXPECT_TRUE(r.kupac.startsWith(QStringLiteral("NAZIV=Kupac d.o.o.\r\nPOR_BR=123xx")));
    EXPECT_EQ(r.nidVal, QStringLiteral("978"));
    EXPECT_EQ(r.kidVal, QStringLiteral("EUR"));
    // The row carries the period of the criteria, so these two dates do not depend on the
    // invoice's own date.
    EXPECT_EQ(r.periodOd, From);
    EXPECT_EQ(r.periodDo, To);
}

TEST(IssuedInvoicesBookTest, OrderedByCurrencyDateAndNumber)
{
    // Currency outranks date, and date outranks number. 01E has the latest date but comes before
    // both 978 invoices, since "36" lies between "191" and "978" as text. Within 191 all dates are
    // equal, so 3-09 precedes 7-09. 01C and 01F agree in all three, and C stays ahead, as it does
    // both by key and in the input.
    const QList<InvoiceHeaderRow> headers = {
        header("01A", "SPEDFAKT", {2009, 7, 3}, "2-09", "978"), header("01B", "SPEDFAKT", {2009, 7, 2}, "7-09", "191"),
        header("01C", "SPEDFAKT", {2009, 7, 2}, "3-09", "191"), header("01D", "SPEDFAKT", {2009, 7, 1}, "9-09", "978"),
        header("01E", "SPEDFAKT", {2009, 7, 9}, "1-09", "36"),  // compared as text: after "191"
        header("01F", "SPEDFAKT", {2009, 7, 2}, "3-09", "191"),
    };
    EXPECT_EQ(keys(IssuedInvoicesBook::build(headers, {}, Positions, period())),
              QStringList({"01C", "01F", "01B", "01E", "01D", "01A"}));
}

TEST(IssuedInvoicesBookTest, OneColumnShapeForEveryRow)
{
    const auto columns = IssuedInvoicesBook::columns();
    QStringList names;
    for (const auto& f : columns)
        names << f.name;
    EXPECT_EQ(names, QStringList({"uq_id",     "datum_dok", "ozn_dok",   "pozicija",  "id_kupca",  "iznos",
                                  "nepodpdv",  "oslpdvizv", "oslpdvost", "oslpdvtuz", "nijepdvel", "stopanula",
                                  "osnovica",  "iznpor",    "por_stopa", "id_porosl", "knjfaktpoz", "kupac",
                                  "nid_val",   "kid_val",   "period_od", "period_do"}));
    // An untouched row must already give the right type in each column. Date columns are neither
    // Character nor Numeric, so their values have to answer no to both questions. Names, types and
    // values correspond by index, and a column added to one list needs its counterpart at the same
    // place in the other.
    const auto values = IssuedInvoiceRow{}.values();
    ASSERT_EQ(values.size(), columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(values[i].isText(), columns[i].type == platform::FieldType::Character) << i;
        EXPECT_EQ(values[i].isNumber(), columns[i].type == platform::FieldType::Numeric) << i;
    }
}
