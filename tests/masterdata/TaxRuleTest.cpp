/*
 * Checks the tax arithmetic of TaxRule and the language lookup of ForeignText on values written in
 * the tests themselves, without a database. A rule is built from a rate, a tax type and exemption
 * rows; the share found in those rows reduces the tax, and the total adds that tax to the base.
 * Both classes also read memo text made of slash-delimited rows, so the later tests feed them such
 * text and check what comes back, including for an empty memo. Decimals are compared exactly, so a
 * rounding step added to the calculation would show up here.
 */
#include "masterdata/ForeignText.h"
#include "masterdata/TaxRule.h"

#include "tests/masterdata/MasterDataFixture.h"

using masterdata::ExemptionRow;
using masterdata::ForeignText;
using masterdata::TaxRule;
using mdtest::dec;
using platform::Decimal;

TEST(TaxRule, TaxOfALineByTariffAndExemption)
{
    struct Case {
        const char* name;
        // The numbers are kept as text and turned into decimals by dec, so no binary
        // floating-point error enters the expected values.
        const char* rate;
        const char* type;
        QList<ExemptionRow> exemption;
        const char* base;
        const char* share;
        const char* tax;
    };
    // The tax is base * rate / 100 * (100 - share) / 100. Half exempted: 100 at 25 gives 25, of
    // which 12.5 is left. For the unrounded case 0.07 * 0.13 = 0.0091, and 0.0091 * 0.6667 =
    // 0.00606697. The 999 in the wholly exempted row must not change the result, since the share
    // alone counts.
    const QList<Case> cases = {
        {"no exemption", "25", "PDV", {}, "100", "0", "25"},
        {"no row for the type", "25", "PDV", {{"PP", dec("100"), dec("0")}}, "100", "0", "25"},
        {"half exempted", "25", "PDV", {{"PDV", dec("50"), dec("0")}}, "100", "50", "12.5"},
        {"wholly exempted", "25", "PDV", {{"PDV", dec("100"), dec("999")}}, "100", "100", "0"},
        {"the first row of the type counts", "25", "PDV",
         {{"PP", dec("10"), dec("0")}, {"PDV", dec("20"), dec("0")}, {"PDV", dec("100"), dec("0")}}, "100", "20", "20"},
        {"codes compared whole", "25", "PDV ", {{"PD", dec("100"), dec("0")}, {"PDV2", dec("100"), dec("0")}}, "80", "0", "20"},
        {"exact, no rounding", "13", "PDV", {{"PDV", dec("33.33"), dec("0")}}, "0.07", "33.33", "0.0060669700"},
        {"no tax type exempts nothing", "25", "", {{"", dec("100"), dec("0")}}, "100", "0", "25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TaxRule rule(dec(c.rate), QString::fromLatin1(c.type), c.exemption);
        EXPECT_EQ(rule.exemptedShare(), dec(c.share));
        EXPECT_EQ(rule.tax(dec(c.base)), dec(c.tax)) << rule.tax(dec(c.base)).toString().toStdString();
        EXPECT_EQ(rule.total(dec(c.base)), dec(c.base) + dec(c.tax));
    }
}

TEST(TaxRule, ExemptionRowsAreReadFromTheMemo)
{
    // Slashes close the fields and a carriage return closes the row. Codes and numbers are padded
    // with blanks and the numbers use a decimal comma, so the reader must trim and convert them.
    const QString memo = QStringLiteral("PP        /  0,00/            0,00/\r"
                                        "PDV       /100,00/           12,50/\r");
    const auto rows = TaxRule::exemptionRows(memo);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].sifra, QStringLiteral("PDV"));
    EXPECT_EQ(rows[1].stopa, dec("100"));
    EXPECT_EQ(rows[1].iznos, dec("12.5"));
    // The PDV row exempts 100 percent, so nothing of the 25 is left, whatever the 12,50 beside it
    // says.
    EXPECT_EQ(TaxRule::fromMemo(dec("25"), QStringLiteral("PDV"), memo).tax(dec("100")), dec("0"));
    EXPECT_TRUE(TaxRule::exemptionRows(QString()).isEmpty());

    // An empty string means the share is accepted; both ends of the range 0 to 100 belong to it.
    EXPECT_TRUE(TaxRule::shareError(dec("0")).isEmpty());
    EXPECT_TRUE(TaxRule::shareError(dec("100")).isEmpty());
    EXPECT_FALSE(TaxRule::shareError(dec("150")).isEmpty()) << "over 100 would give a negative tax";
    EXPECT_FALSE(TaxRule::shareError(dec("-1")).isEmpty());
}

TEST(ForeignText, TheTextOfTheWholeLanguageCode)
{
    // Blanks fill each text to 80 characters, for example 17 + 63 in the first row. The 8260 row
    // stands before 826 on purpose: a search by prefix would stop there and return the wrong text.
    const QString memo = QStringLiteral("8260      /Customs clearance%1/\r"
                                        "826       /Customs clearance, import%2/\r"
                                        "          /Bez jezika%3/\r"
                                        "276       /Verzollung%4/\r")
                             .arg(QString(63, u' '), QString(55, u' '), QString(70, u' '), QString(70, u' '));
    struct Case {
        const char* lang;
        std::optional<QString> text;
    };
    const QList<Case> cases = {
        {"826", QStringLiteral("Customs clearance, import")},
        {" 826 ", QStringLiteral("Customs clearance, import")},
        {"82", std::nullopt},     // a code is never taken for a part of another
        {"276", QStringLiteral("Verzollung")},
        {"191", std::nullopt},
        {"", std::nullopt},       // an empty code finds none, not the row without a code
        {"  ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        EXPECT_EQ(ForeignText::find(memo, QString::fromLatin1(c.lang)), c.text);
    }
    EXPECT_EQ(ForeignText::find(QString(), QStringLiteral("826")), std::nullopt);
}
