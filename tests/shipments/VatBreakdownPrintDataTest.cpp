// The cost and VAT breakdown's print data from the shipments as stored, with the
// taxes of the code lists, and both print forms printed to PDF.

#include "shipments/ChargeLineMemo.h"
#include "shipments/VatBreakdownPrintData.h"

#include "tests/shipments/ShipmentDataFixture.h"
#include "tests/shipments/ShipmentPrintFixture.h"
#include "tests/support/TestDatabase.h"

using namespace shipments;
using platform::Cursor;
using platform::DataSession;
using shiptest::addRow;
using shiptest::dec;
using Data = VatBreakdownPrintData;

namespace {

// Builds the text of an obracun field with ChargeLineMemo itself, so the tests read charge lines
// in the stored format. Only code and base are set; a code may occur more than once.
QString memo(const QList<std::pair<const char*, const char*>>& lines)
{
    QList<ChargeLine> l;
    for (const auto& [code, base] : lines) {
        ChargeLine c;
        c.sifra = QString::fromLatin1(code);
        c.iznbp = dec(base);
        l << c;
    }
    return *ChargeLineMemo::write(l);
}

// tdb must be declared before s: members are constructed in that order, and the session needs the
// open database. The shipments cover taxed, untaxed, repeated, padded and missing charge lines,
// plus one under another header.
class VatBreakdownPrintDataTest : public ::testing::Test {
protected:
    VatBreakdownPrintDataTest() : s(tdb.db())
    {
        platform::Database& db = tdb.db();
        shiptest::addTaxedServices(db);
        for (const char* code : {"5", "12", "19-1", "19-2"})
            addRow(db, "usluge", {{"sifra", code}, {"por_tar", "PDV25"}});
        header = addRow(db, "zbpos_z", {{"pozicija", "H-7"}, {"datum_izrade", QDate(2024, 3, 15)}});
        const QString other = addRow(db, "zbpos_z", {{"pozicija", "H-8"}});
        const QString drava = QStringLiteral("NAZIV=Drava Špedicija d.o.o.\rSJEDMJE=Osijek");
        const QString sava = QStringLiteral("NAZIV=Sava Uvoz d.o.o.\rSJEDMJE=Zagreb");
        // Codes 7 and 05 get no column and stay out of the sums, which leaves 100 + 40 = 140. 05
        // is not taken for 5, although the padded "5   " of the third shipment is.
        first = addRow(db, "pojpos_z", {{"uq_iduzbpos", header}, {"id_pojpos", "H-7/ 1"}, {"tx_otpr", drava},
                                        {"tx_uvoz", sava}, {"brkoleta", 3}, {"brutto", dec("120.5")},
                                        {"obracun", memo({{"6", "100"}, {"13", "40"}, {"7", "10"}, {"05", "3"}})}});
        second = addRow(db, "pojpos_z", {{"uq_iduzbpos", header}, {"id_pojpos", "H-7/ 2"}, {"tx_uvoz", sava},
                                         {"obracun", memo({{"12", "30"}, {"12", "45"}, {"19-1", "50"}, {"19-2", "70"}})}});
        addRow(db, "pojpos_z", {{"uq_iduzbpos", header}, {"id_pojpos", "H-7/ 3"},
                                {"obracun", memo({{"5   ", "10.01"}})}});
        addRow(db, "pojpos_z", {{"uq_iduzbpos", header}, {"id_pojpos", "H-7/ 4"}});
        addRow(db, "pojpos_z", {{"uq_iduzbpos", other}, {"id_pojpos", "H-8/ 1"}, {"obracun", memo({{"6", "999"}})}});
    }

    // "mark: column=amount ..." of every row with an amount, by mark.
    QStringList rows()
    {
        QStringList out;
        Cursor* c = s.cursor(Data::Cursor);
        if (!c)
            return {QStringLiteral("no cursor")};
        for (c->goTop(); !c->eof(); c->skip()) {
            QString line = c->value(u"id_pojpos").text().trimmed() + u':';
            for (const platform::FieldDef& f : c->def().fields)
                if (f.type == platform::FieldType::Numeric && f.decimals == 2 && f.width == 16
                    && !c->value(f.name).number().isZero())
                    line += u' ' + f.name + u'=' + c->value(f.name).number().toString(2);
            out << line;
        }
        out.sort();
        return out;
    }

    testsupport::TestDatabase tdb;
    DataSession s;
    QString header, first, second;
};

} // namespace

TEST_F(VatBreakdownPrintDataTest, OneRowAShipmentAsStored)
{
    // A form name may arrive padded with blanks. One that is neither of the two breakdowns gives
    // no scope.
    EXPECT_EQ(Data::scopeOf(QStringLiteral("ZBIRPTVDOK          ")), Data::Scope::Header);
    EXPECT_EQ(Data::scopeOf(QStringLiteral("POJEDPTVDOK")), Data::Scope::Shipment);
    EXPECT_FALSE(Data::scopeOf(QStringLiteral("POJEDOBAVPRIS")));

    // an edit not yet saved is not printed
    ASSERT_TRUE(s.use(QStringLiteral("pojpos_z"), QStringLiteral("pojpos_z")));
    Cursor& poj = *s.cursor(u"pojpos_z");
    // Buffering keeps the edit below pending in this cursor. The printed 100.00 for code 6,
    // instead of 1, shows that the data comes from the stored row.
    poj.setBufferMode(5);
    poj.goTop();
    poj.setValue(u"obracun", memo({{"6", "1"}}));
    s.select(u"pojpos_z");

    ASSERT_TRUE(Data::open(s, {Data::Scope::Header, header, QString(), QDate(2024, 3, 15)}));
    // In H-7/ 2 the two lines of code 12 add up to 75. The first sum takes 19-1 (75 + 50 = 125),
    // the second 19-2 (75 + 70 = 145), and the VAT sums split the same way. Code 13 bears no VAT,
    // and 10.01 at 25% is 2.5025, rounded to 2.50. A shipment without charges still gets its row.
    EXPECT_EQ(rows(), QStringList({
                          "H-7/ 1: izn_6=100.00 izn_13=40.00 pdv_6=25.00 sumizn_1=140.00 sumizn_2=140.00 "
                          "sumpdv_1=25.00 sumpdv_2=25.00",
                          "H-7/ 2: izn_12=75.00 izn_19_1=50.00 izn_19_2=70.00 pdv_12=18.75 pdv_19_1=12.50 "
                          "pdv_19_2=17.50 sumizn_1=125.00 sumizn_2=145.00 sumpdv_1=31.25 sumpdv_2=36.25",
                          "H-7/ 3: izn_5=10.01 pdv_5=2.50 sumizn_1=10.01 sumizn_2=10.01 sumpdv_1=2.50 sumpdv_2=2.50",
                          "H-7/ 4:",
                      }));
    Cursor& c = *s.cursor(Data::Cursor);
    c.goTop();
    EXPECT_EQ(c.value(u"datum_izrade").date(), QDate(2024, 3, 15));
    EXPECT_EQ(s.selectedAlias().toLower(), "pojpos_z") << "the selection is the same";
    // open must leave the session as it found it: its work cursor is closed, the selection
    // restored and the user's pending edit still there.
    EXPECT_FALSE(s.isOpen(Data::WorkAlias));
    EXPECT_EQ(poj.pendingCount(), 1);

    ASSERT_TRUE(Data::open(s, {Data::Scope::Shipment, header, second, QDate(2024, 3, 15)}));
    ASSERT_EQ(rows().size(), 1);
    EXPECT_TRUE(rows()[0].startsWith(u"H-7/ 2: izn_12=75.00"));
    // Each request lacks the key its own scope needs and carries the other one instead. The other
    // key is not used in its place: open succeeds with an empty cursor.
    for (const Data::Request& none : {Data::Request{Data::Scope::Header, QString(), second, {}},
                                      Data::Request{Data::Scope::Shipment, header, QString(), {}}}) {
        ASSERT_TRUE(Data::open(s, none));
        EXPECT_TRUE(rows().isEmpty());
    }
    Data::close(s);
    EXPECT_FALSE(s.isOpen(Data::Cursor));
    EXPECT_EQ(s.selectedAlias().toLower(), "pojpos_z");
}

TEST_F(VatBreakdownPrintDataTest, BothPrintFormsPrintMarksAndTotals)
{
    if (!shiptest::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(shiptest::applyConfigRows(tdb.db()));
    QString error;
    ASSERT_TRUE(Data::open(s, {Data::Scope::Header, header, QString(), QDate(2024, 3, 15)}));
    QString t = shiptest::printedText(s, QStringLiteral("ZBIRPTVDOK"), &error);
    ASSERT_FALSE(t.isEmpty()) << error.toStdString();
    // 275,01 and 295,01 are the totals over all shipments of the header: 140 + 125 + 10,01 and 140
    // + 145 + 10,01.
    for (const char* want : {"Obračun troškova i PDV-a", "15.03.2024", "H-7/ 1", "H-7/ 3", "Drava Špedicija d.o.o.",
                             "Sava Uvoz d.o.o.", "120,50", "140,00", "145,00", "275,01", "295,01", "Usl. 19-2"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(want))) << want << "\n" << t.toStdString();

    // The same header is passed again, but the shipment scope must narrow the printout to the
    // first shipment, so the mark of the second may not appear.
    ASSERT_TRUE(Data::open(s, {Data::Scope::Shipment, header, first, QDate(2024, 3, 15)}));
    t = shiptest::printedText(s, QStringLiteral("POJEDPTVDOK"), &error);
    ASSERT_FALSE(t.isEmpty()) << error.toStdString();
    EXPECT_TRUE(t.contains(u"H-7/ 1"));
    EXPECT_FALSE(t.contains(u"H-7/ 2"));
    EXPECT_TRUE(t.contains(u"140,00"));
    EXPECT_TRUE(t.contains(u"25,00"));
}
