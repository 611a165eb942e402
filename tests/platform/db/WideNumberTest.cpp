/*
 * Checks the widest number a table may declare, on its way into a buffered row, through the
 * database and back. Values at and just past the 64-bit limit are set one per row; the ones that
 * do not fit must be refused at setValue() and leave the field at zero. The rows are then read
 * through a second database handle and compared digit by digit as text. A separate test shows that
 * the catalogue refuses a table with a wider field.
 */
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The width counts the decimal point: 7 digits, the point and 12 decimals make 20 places.
const char* RateJson = R"J({"name": "kurs", "fields": [
  {"name": "sifra", "type": "C", "width": 3},
  {"name": "tecaj", "type": "N", "width": 20, "decimals": 12}]})J";

// A number of 20 places with 12 decimals: every value whose 19 digits fit the
// 64-bit integer it is kept in is stored exactly; a wider one is refused.
TEST(WideNumber, TwentyPlacesKeepTwelveDecimals)
{
    testsupport::TestDatabase tdb({QString::fromLatin1(RateJson)});
    // A value is kept as an integer scaled by 10^12. MAX becomes 9223372036854775807, the largest
    // signed 64-bit integer, and ONE is a single step above it. ALL fits the 20 places but not the
    // integer, so the width alone does not decide. In NEG the sign takes a place, which leaves 6
    // digits before the point.
    struct { const char* code; const char* text; bool fits; } cases[] = {
        {"EUR", "7.534500000000", true},
        {"MIN", "0.000000000001", true},
        {"MAX", "9223372.036854775807", true},
        {"NEG", "-922337.203685477580", true},
        {"ONE", "9223372.036854775808", false},
        {"ALL", "9999999.999999999999", false},
        {"BIG", "10000000", false},
    };
    {
        DataSession s(tdb.db());
        ASSERT_TRUE(s.use(QStringLiteral("kurs"), QString()));
        Cursor& c = *s.cursor(u"kurs");
        c.setBufferMode(5);
        for (const auto& tc : cases) {
            SCOPED_TRACE(tc.text);
            ASSERT_TRUE(c.append());
            c.setValue(u"sifra", Value(QString::fromLatin1(tc.code)));
            const bool stored = c.setValue(u"tecaj", *Decimal::parse(QString::fromLatin1(tc.text)));
            EXPECT_EQ(stored, tc.fits);
            // The append itself stands, so a refused case still leaves a row with its code and a
            // zero, and the commit below saves it with the others.
            if (!tc.fits) {
                EXPECT_EQ(c.lastError().code, EngineError::Code::ValueTooWide);
                EXPECT_TRUE(c.value(u"tecaj").number().isZero()) << "the old value stays";
            }
        }
        ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
    }
    // Read through another handle, so the values come from the database and not from the buffer
    // that wrote them.
    auto other = tdb.openAnother();
    ASSERT_TRUE(other);
    DataSession s(*other);
    ASSERT_TRUE(s.use(QStringLiteral("kurs"), QString()));
    Cursor& c = *s.cursor(u"kurs");
    for (const auto& tc : cases) {
        if (!tc.fits)
            continue;
        SCOPED_TRACE(tc.text);
        const QString code = QString::fromLatin1(tc.code);
        RowFilter byCode;
        byCode.test = [&](const RowView& row) { return row.value(u"sifra").text().trimmed() == code; };
        ASSERT_TRUE(c.locate(byCode));
        // Written out with all 12 decimals, so trailing zeros count as well: 7.5345 has to come
        // back as 7.534500000000.
        EXPECT_EQ(c.value(u"tecaj").number().toString(12), QString::fromLatin1(tc.text));
    }
}

// The two definitions differ only in width, 20 against 21, so nothing else can be the cause of the
// refusal.
TEST(WideNumber, NoWiderThanTwentyPlaces)
{
    QString err;
    EXPECT_TRUE(Catalog::parseTable(R"({"name": "t", "fields": [{"name": "a", "type": "N", "width": 20, "decimals": 12}]})", &err));
    EXPECT_FALSE(Catalog::parseTable(R"({"name": "t", "fields": [{"name": "a", "type": "N", "width": 21, "decimals": 12}]})", &err));
    EXPECT_FALSE(err.isEmpty());
}

} // namespace
