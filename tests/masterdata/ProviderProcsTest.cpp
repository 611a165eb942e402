/*
 * Checks the text rules behind the providers with tables of inputs and expected results: party
 * markers turned into shipment fields, goods values summed per currency, and payment codes turned
 * into texts. These are plain calls that need no database. The last test reaches two of the
 * functions by name from a report expression, which depends on the layer having been registered
 * beforehand.
 */
#include "framework/expr/ExpressionReportAdapter.h"
#include "masterdata/PartyTypeMarker.h"
#include "masterdata/ProviderProcs.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using masterdata::PartyTypeMarker;
using masterdata::ProviderProcs;

// Trailing blanks are ignored, but letter case and both # signs count. A marker that is not known
// gives an empty field name rather than a guess.
TEST(PartyTypeMarker, TheShipmentFieldOfEachParty)
{
    struct Case {
        const char* marker;
        const char* field;
    };
    const Case cases[] = {
        {"#UVOZNIK#", "id_uvoz"},       {"#KORISNIK#", "id_koris"},          {"#PRIMATELJ#", "id_koris"},
        {"#OTPREMNIK#", "id_otpr"},     {"#INOOTPREMNIK#", "id_inootpr"},    {"#POSILJALAC#", "id_posilj"},
        {"#UVOZNIK#          ", "id_uvoz"},   // as a C 20 field holds it
        {"#uvoznik#", ""},              {"UVOZNIK", ""},                     {"#KUPAC#", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PartyTypeMarker::partnerField(QString::fromLatin1(c.marker)), QString::fromLatin1(c.field)) << c.marker;
    // Counts markers, not fields: #KORISNIK# and #PRIMATELJ# both lead to id_koris, so six markers
    // name five fields.
    EXPECT_EQ(PartyTypeMarker::markers().size(), 6);
}

// A row is amount, currency and a closing \r, with the amount right-aligned in 12 characters. In
// the first case 100,00 and 20,00 EUR give 120,00, while USD keeps its 50,00.
TEST(ProviderProcs, GoodsValuesSummedPerCurrency)
{
    struct Case {
        const char* name;
        const char* a;
        const char* b;
        const char* format;
        const char* sum;
    };
    // Zero is judged on the rows read, not on the sum: 100,00 and -100,00 EUR leave a 0,00 row,
    // while a lone 0,00 row vanishes. A row with no currency part joins the blank group, 10,00 +
    // 2,50 = 12,50, which sorts first.
    const Case cases[] = {
        {"per currency, ascending", "      100,00/EUR/\r       50,00/USD/\r", "       20,00/EUR/\r", "DEL:",
         "      120,00/EUR/\r       50,00/USD/\r"},
        {"both empty", "", "", "DEL:", ""},
        {"a currency summing to 0 keeps its row", "      100,00/EUR/\r", "     -100,00/EUR/\r       1,00/CHF/\r", "del:",
         "        1,00/CHF/\r        0,00/EUR/\r"},
        {"rows without currency form a group", "       10,00/   /\r        5,00/USD/\r", "        2,50/\r", "DEL:",
         "       12,50/   /\r        5,00/USD/\r"},
        {"rows of 0 are left out", "        0,00/EUR/\r", "", "DEL:", ""},
        {"XML memo rows are not summed", "<data/>", "", "XML:", ""},
        {"an unknown format", "      100,00/EUR/\r", "", "TXT:", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProviderProcs::SumFakVriPos(QString::fromUtf8(c.a), QString::fromUtf8(c.b), QString::fromLatin1(c.format),
                                              QStringLiteral("/")),
                  QString::fromUtf8(c.sum));
    }
    EXPECT_EQ(ProviderProcs::SumFakVriPos(QStringLiteral("1;EUR;"), QString(), QStringLiteral("DEL:"), QStringLiteral(";")),
              QStringLiteral("        1,00;EUR;\r"))
        << "the delimiter given is read and written";
}

TEST(ProviderProcs, PaymentMethodTexts)
{
    // Codes match exactly: unlike the party markers, "T " with a trailing blank finds nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"C", "Ček (C)"}, {"G", "Gotovina (G)"}, {"K", "Kartica (K)"}, {"T", "Transakcijski račun (T)"},
        {"O", "Ostalo (O)"}, {"T ", ""}, {"t", ""}, {"", ""}, {"X", ""}};
    for (const auto& [code, text] : cases)
        EXPECT_EQ(ProviderProcs::f_prn_fispaycode(QString::fromLatin1(code)), QString::fromUtf8(text)) << code;
}

TEST(ProviderProcs, ReportLayoutsCallThem)
{
    // Registration.cpp registered the layer, which adds both to the report functions
    framework::ExpressionReportAdapter reports;
    QString why;
    // One expression joins both results with '|', so a single comparison covers both functions.
    // Their names are in capitals here, unlike in the C++ class.
    auto e = reports.compile(QStringLiteral("F_PRN_FISPAYCODE('G') + '|' + "
                                            "SUMFAKVRIPOS('1,00/EUR/', '2,00/EUR/', 'DEL:', '/')"),
                             &why);
    ASSERT_TRUE(e) << why.toStdString();
    testsupport::TestDatabase tdb;
    platform::DataSession s(tdb.db());
    EXPECT_EQ(reports.evaluate(*e, s, &why).text(), QStringLiteral("Gotovina (G)|        3,00/EUR/\r"))
        << why.toStdString();
}
