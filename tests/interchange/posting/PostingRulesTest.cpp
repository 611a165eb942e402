/*
 * Pins down the rules that turn invoice data into posting values, one function at a time:
 * rounding, scheme choice, tax number, rewrites, payment term, tax code and account. Each test
 * runs a table of inputs through a function that depends on its arguments alone, so rows can be
 * added in any order. Many rows sit on a boundary, such as a text length, a cut-off date or a
 * missing part, and blanks around a value stand for text as it comes from fixed-width fields.
 */
#include "interchange/posting/PostingRules.h"
#include "tests/interchange/posting/PostingFixture.h"

#include <gtest/gtest.h>

using interchange::CustomerRecord;
using interchange::PostingRules;
using namespace postingfixture;

// Rounding is half away from zero in both directions: 0,83 at 7,5 is 6,225 and gives 6,23, and
// -0,83 gives -6,23.
TEST(PostingRulesTest, KunaValueRoundsEachAmountAtTheRate)
{
    const struct {
        const char* x;
        const char* rate;
        const char* kuna;
    } cases[] = {
        {"10.01", "7.5", "75.08"},   // 75,075 half away from zero
        {"3.33", "7.5", "24.98"},    // 24,975
        {"0.83", "7.5", "6.23"},     // 6,225
        {"-0.83", "7.5", "-6.23"},
        {"12.34", "1", "12.34"},
        {"1.00", "0.136612", "0.14"},
        {"0.00", "7.5", "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostingRules::kuna(D(c.x), D(c.rate)), D(c.kuna)) << c.x << " x " << c.rate;
}

// A null scheme in the table means the kind is not exported. The kind is compared as a whole after
// its trailing blanks are dropped: "WWBDEVFAKT" gives nothing although it ends like "AWBDEVFAKT".
TEST(PostingRulesTest, TransferSchemeByKind)
{
    const struct {
        const char* kind;
        const char* scheme;
    } cases[] = {
        {"SPEDFAKT  ", "ZOR_RACSPE"}, {"AWBFAKT", "ZOR_RACSPE"},    {"SDEVFAKT", "ZOR_RACINO"},
        {"AWBDEVFAKT", "ZOR_RACINO"}, {"SPEDODO", nullptr},         {"WWBDEVFAKT", nullptr},
        {"ZBPOS", nullptr},           {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto scheme = PostingRules::transferScheme(QString::fromLatin1(c.kind));
        if (c.scheme)
            EXPECT_EQ(scheme, QString::fromLatin1(c.scheme)) << c.kind;
        else
            EXPECT_FALSE(scheme.has_value()) << c.kind;
    }
}

// An empty optional falls back to the line's own scheme, but a service that exists and names no
// scheme wins with its empty string.
TEST(PostingRulesTest, LineSchemeOwnOrService)
{
    interchange::InvoiceLine l;
    l.schKnj = QStringLiteral("OLD");
    EXPECT_EQ(PostingRules::lineScheme(l, false), QStringLiteral("OLD"));
    EXPECT_EQ(PostingRules::lineScheme(l, true), QStringLiteral("OLD"));  // no such service
    l.serviceSchKnj = QStringLiteral("NEW");
    EXPECT_EQ(PostingRules::lineScheme(l, false), QStringLiteral("OLD"));
    EXPECT_EQ(PostingRules::lineScheme(l, true), QStringLiteral("NEW"));
    l.serviceSchKnj = QString();  // the service names no scheme
    EXPECT_EQ(PostingRules::lineScheme(l, true), QString());
}

// The country is looked at before the length, so a foreign number of 13 characters still gives NE.
// For customers in country 191 the trimmed length decides: 13 gives R2, 1 to 8 give R1, and other
// lengths give zeros and a type of two blanks. With R1 the oib is filled with zeros on the left to
// 11 places, "1234567" to "00001234567".
TEST(PostingRulesTest, TaxNumberCases)
{
    const struct {
        const char* what;
        const char* porBr;
        const char* oib;
        const char* country;
        const char* maticni;
        const char* tip;
    } cases[] = {
        {"no tax number", "", "12345678903", "191", "", "NE"},
        {"foreign customer", " DE123456789 ", "", "276", "DE123456789", "NE"},
        {"foreign before length", "1234567890123", "12345678903", "276", "1234567890123", "NE"},
        {"13 characters", "1234567890123", " 12345678903 ", "191", "12345678903", "R2"},
        {"8 characters", "12345678", "1234567", "191", "00001234567", "R1"},
        {"fewer than 8", "123", "", "191", "00000000000", "R1"},
        {"8 with blanks around", "  12345678  ", "98765432109", "191 ", "98765432109", "R1"},
        {"11 characters", "12345678901", "12345678901", "191", "00000000", "  "},
        {"9 characters", "123456789", "1", "191", "00000000", "  "},
        {"14 characters", "12345678901234", "1", "191", "00000000", "  "},
    };
    for (const auto& c : cases) {
        CustomerRecord cust;
        cust.porBr = QString::fromLatin1(c.porBr);
        cust.oib = QString::fromLatin1(c.oib);
        cust.sifDrzave = QString::fromLatin1(c.country);
        const auto t = PostingRules::taxNumber(cust);
        EXPECT_EQ(t.maticni, QString::fromLatin1(c.maticni)) << c.what;
        EXPECT_EQ(t.pdvTip, QString::fromLatin1(c.tip)) << c.what;
    }
    const auto none = PostingRules::taxNumber(std::nullopt);
    EXPECT_EQ(none.maticni, QString());
    EXPECT_EQ(none.pdvTip, QStringLiteral("NE"));
}

// With "ZL" in it, the number is split at "-": "ZL-0012-2009-X" takes 9, the last character of
// "2009", then "ZL", then 12 right-aligned in four places, giving "S9-ZL-  12". Otherwise the text
// before the first "-" is kept and the character two places after the "-" is the digit: "ABC-1234"
// gives "S2-ABC". Where no digit stands there, 0 is used.
TEST(PostingRulesTest, DocumentNumberRewrite)
{
    const struct {
        const char* number;
        const char* rewritten;
    } cases[] = {
        {"ZL-0005-09", "S9-ZL-   5"},
        {"ZL-0005-09          ", "S9-ZL-   5"},   // as stored in its field
        {"ZL-17", "S0-ZL-  17"},                 // no third part
        {"ZL", "S0-ZL-   0"},                    // no second part
        {"ZL-AB-0X", "S0-ZL-   0"},              // no leading digits, last character no digit
        {"ZL-0012-2009-X", "S9-ZL-  12"},        // parts after the third dropped
        {" ZL -12345-13", "S3-ZL-12345"},        // a number of five digits stays whole
        {"XZL-3-1", "S1-XZL-   3"},              // "ZL" anywhere
        {"zl-5-9", "S0-zl"},                     // small letters are no "ZL": first "-" rule
        {"12-09", "S9-12"},
        {"12-9", "S0-12"},                       // two after the "-" stands a blank
        {"ABC-1234", "S2-ABC"},
        {"1-", "S0-1"},
        {"-12", "-12                 "},         // "-" at the first character: unchanged
        {"123", "123                 "},
        {"", "                    "},
        {"12345678901234567-90", "S0-12345678901234567"},  // two after the "-" is past the field
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostingRules::documentNumber(QString::fromLatin1(c.number)), QString::fromLatin1(c.rewritten))
            << c.number;
}

// Both "-" and "/" separate parts. The first two are joined as they are and the third is filled
// with zeros on the left to four places: "XY-12/3" gives "XY", "12" and "0003". A fourth part is
// dropped, and a missing third gives "0000".
TEST(PostingRulesTest, PositionRewrite)
{
    const struct {
        const char* position;
        const char* rewritten;
    } cases[] = {
        {"XY-12/3", "XY120003"},
        {"45/09", "45090000"},
        {"12/09", "12090000"},
        {"12/09               ", "12090000"},
        {"AB-CD-EFGHI-13", "ABCDEFGHI"},   // a third part of five characters stays whole
        {"A-B-C-D", "AB000C"},
        {"  7 /  8 - 9", "7  800 9"},     // parts lose their trailing blanks, the whole its ends
        {"XY", "XY0000"},
        {"/", "0000"},
        {"", ""},
        {"          ", "          "},      // blank: unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostingRules::position(QString::fromLatin1(c.position)), QString::fromLatin1(c.rewritten))
            << c.position;
}

// The data id alone picks the rewrite, the same for each format name tried here, even an empty
// one. Ids are compared with their case, so "X_PROJEKT" leaves the value as it is.
TEST(PostingRulesTest, TransformToCustomFormatByDataId)
{
    for (const char* format : {"ORBIKAS_1_0", "ORBIKAS_1_1", ""}) {
        const QString f = QString::fromLatin1(format);
        EXPECT_EQ(PostingRules::transformToCustomFormat(f, QStringLiteral("x_broj_dokumenta"), QStringLiteral("12-09")),
                  QStringLiteral("S9-12"));
        EXPECT_EQ(PostingRules::transformToCustomFormat(f, QStringLiteral("x_projekt"), QStringLiteral("XY-12/3")),
                  QStringLiteral("XY120003"));
        EXPECT_EQ(PostingRules::transformToCustomFormat(f, QStringLiteral("x_opis"), QStringLiteral("12-09")),
                  QStringLiteral("12-09"));
        EXPECT_EQ(PostingRules::transformToCustomFormat(f, QStringLiteral("X_PROJEKT"), QStringLiteral("1/2")),
                  QStringLiteral("1/2"));
    }
}

// A known term gives its code, 5 as "PL05", and counts from the supply date. For other days, even
// negative ones, the code is four blanks and the due date itself is passed on.
TEST(PostingRulesTest, PaymentTermKnownOrDueDate)
{
    const QDate supply(2009, 7, 31), due(2009, 8, 20);
    const int known[] = {0, 5, 7, 8, 9, 10, 14, 15, 20, 21, 23, 25, 28, 30, 35, 40, 45, 50, 51, 60, 70, 75, 90};
    for (int days : known) {
        const auto t = PostingRules::paymentTerm(days, supply, due);
        EXPECT_EQ(t.zahlb, QStringLiteral("PL") + QString::number(days).rightJustified(2, u'0')) << days;
        EXPECT_EQ(t.zfbdt, supply) << days;
    }
    for (int days : {1, 6, 12, 29, 31, 99, 100, 105, 130, -5}) {
        const auto t = PostingRules::paymentTerm(days, supply, due);
        EXPECT_EQ(t.zahlb, QStringLiteral("    ")) << days;
        EXPECT_EQ(t.zfbdt, due) << days;
    }
}

// The rate matters at position 0 only: 0 gives A0, 25 gives D1 and other rates C1. Positions 1 to
// 5 have a code of their own, and those above fall back to D1 whatever the rate.
TEST(PostingRulesTest, TaxCodeByPositionAndRate)
{
    const struct {
        int position;
        int rate;
        const char* code;
    } cases[] = {
        {0, 0, "A0"}, {0, 25, "D1"}, {0, 13, "C1"}, {0, 10, "C1"}, {0, 22, "C1"},
        {1, 25, "A0"}, {1, 0, "A0"},  {2, 0, "AI"},  {2, 25, "AI"}, {3, 25, "AZ"},
        {3, 0, "AZ"},  {4, 25, "AT"}, {5, 0, "AX"},  {6, 0, "D1"},  {9, 13, "D1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostingRules::taxCode(platform::Decimal(c.rate), c.position), QString::fromLatin1(c.code))
            << c.position << "/" << c.rate;
    // Rates compare by value, so decimals written as "25.00" and "0.00" still match 25 and 0.
    EXPECT_EQ(PostingRules::taxCode(D("25.00"), 0), QStringLiteral("D1"));
    EXPECT_EQ(PostingRules::taxCode(D("0.00"), 0), QStringLiteral("A0"));
}

// Up to the end of 2012 the text before the "/" counts, from 2013 the third part between the "-".
// Either is trimmed and cut to its last four characters: "XY-12/3" gives "Y-12". The result is
// padded to 18 places even when empty.
TEST(PostingRulesTest, AssignmentFromThePosition)
{
    const QDate y2012(2012, 12, 31), y2013(2013, 1, 1);
    const struct {
        const char* position;
        QDate date;
        const char* assignment;
    } cases[] = {
        {"12/09", y2012, "12"},
        {"XY-12/3", y2012, "Y-12"},
        {"ABCDEF/1", y2012, "CDEF"},
        {"  77  /1", y2012, "77"},
        {"45", y2012, "45"},                       // no "/": the whole position
        {"", y2012, ""},
        {"AB-CD-EFGHI-13", y2013, "FGHI"},
        {"AB-CD-XY", y2013, "XY"},
        {"AB-CD- 1234 ", y2013, "1234"},
        {"AB-CD", y2013, ""},                      // no third part
        {"12/09", y2013, ""},
        {"AB-CD-EFGHI-13", y2012, "I-13"},         // before 2013 the "/" rule
    };
    for (const auto& c : cases) {
        const QString a = PostingRules::assignment(QString::fromLatin1(c.position), c.date);
        EXPECT_EQ(a, QString::fromLatin1(c.assignment).leftJustified(18, u' ')) << c.position;
        EXPECT_EQ(a.size(), 18);
    }
}

// Scheme and partner must change on the same day, or a tax posting would mix the two accounts.
TEST(PostingRulesTest, TaxAccountChangesOnTheFirstOfAugust2009)
{
    EXPECT_EQ(PostingRules::taxScheme(QDate(2009, 7, 31)), QStringLiteral("PO-T2200"));
    EXPECT_EQ(PostingRules::taxPartner(QDate(2009, 7, 31)), QStringLiteral("t2200"));
    EXPECT_EQ(PostingRules::taxScheme(QDate(2009, 8, 1)), QStringLiteral("PO-T2300"));
    EXPECT_EQ(PostingRules::taxPartner(QDate(2009, 8, 1)), QStringLiteral("t2300"));
    EXPECT_EQ(PostingRules::taxScheme(QDate(2013, 1, 1)), QStringLiteral("PO-T2300"));
}

// Only kuna, 191, is replaced, by "000"; the euro code 978 passes unchanged.
TEST(PostingRulesTest, CurrencyCodeOfTheOrbikasRecords)
{
    interchange::InvoiceRecord r;
    r.nidVal = QStringLiteral("191");
    EXPECT_EQ(PostingRules::currencyCode(r), QStringLiteral("000"));
    r.nidVal = QStringLiteral("978");
    EXPECT_EQ(PostingRules::currencyCode(r), QStringLiteral("978"));
}
