#include "app/demo/DemoData.h"
#include "platform/db/ConfigRows.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Every row of a table, trimmed text of one field each.
QStringList column(Database& db, const QString& table, QStringView field)
{
    DataSession s(db);
    EXPECT_TRUE(s.use(table, QString()));
    Cursor& c = *s.cursor(table);
    QStringList out;
    for (c.goTop(); !c.eof(); c.skip())
        out << c.value(field).text().trimmed();
    return out;
}

} // namespace

TEST(DemoData, AppliesOnceOnTopOfTheShippedRows)
{
    testsupport::TestDatabase tdb;
    QString err;
    ASSERT_GE(ConfigRows::apply(tdb.db(), QStringLiteral(":/data/rows"), &err), 0) << err.toStdString();
    const int added = DemoData::apply(tdb.db(), &err);
    ASSERT_GT(added, 0) << err.toStdString();
    EXPECT_EQ(DemoData::apply(tdb.db(), &err), 0) << "a second run adds nothing";

    struct { const char* table; int rows; } counts[] = {
        {"imenik", 5}, {"valuta", 5}, {"drzave", 8}, {"banke", 1}, {"teclist", 1}, {"tecaji", 4}};
    int total = 0;
    for (const auto& tc : counts) {
        EXPECT_EQ(column(tdb.db(), QString::fromLatin1(tc.table), u"uq_id").size(), tc.rows) << tc.table;
        total += tc.rows;
    }
    EXPECT_EQ(added, total);

    // marked as demo wherever a text field fits, with invented tax numbers
    for (const auto& name : column(tdb.db(), QStringLiteral("imenik"), u"naziv"))
        EXPECT_TRUE(name.endsWith(u" (demo)")) << name.toStdString();
    for (const auto& oib : column(tdb.db(), QStringLiteral("imenik"), u"oib"))
        EXPECT_TRUE(oib.isEmpty() || oib.startsWith(u"000")) << oib.toStdString();
    EXPECT_EQ(column(tdb.db(), QStringLiteral("banke"), u"napomena"), QStringList{QStringLiteral("DEMO podaci")});
    EXPECT_EQ(column(tdb.db(), QStringLiteral("teclist"), u"brliste").value(0).left(5), QStringLiteral("DEMO-"));

    // every rate belongs to the list and every partner's country and forwarder exist
    const QStringList lists = column(tdb.db(), QStringLiteral("teclist"), u"uq_id");
    for (const auto& id : column(tdb.db(), QStringLiteral("tecaji"), u"id_liste"))
        EXPECT_TRUE(lists.contains(id));
    const QStringList countries = column(tdb.db(), QStringLiteral("drzave"), u"sifra");
    for (const auto& code : column(tdb.db(), QStringLiteral("imenik"), u"sif_drzave"))
        EXPECT_TRUE(countries.contains(code)) << code.toStdString();
    const QStringList partners = column(tdb.db(), QStringLiteral("imenik"), u"skr_naziv");
    for (const auto& fwd : column(tdb.db(), QStringLiteral("imenik"), u"id_otpr"))
        EXPECT_TRUE(fwd.isEmpty() || partners.contains(fwd)) << fwd.toStdString();
    const QStringList currencies = column(tdb.db(), QStringLiteral("valuta"), u"sifra");
    for (const auto& code : column(tdb.db(), QStringLiteral("tecaji"), u"nid_val"))
        EXPECT_TRUE(currencies.contains(code)) << code.toStdString();
}

TEST(DemoData, EuroRateOfTheHnbListIsExact)
{
    testsupport::TestDatabase tdb;
    QString err;
    ASSERT_GT(DemoData::apply(tdb.db(), &err), 0) << err.toStdString();
    DataSession s(tdb.db());
    ASSERT_TRUE(s.use(QStringLiteral("teclist"), QString()));
    ASSERT_TRUE(s.use(QStringLiteral("tecaji"), QString()));
    Cursor& list = *s.cursor(u"teclist");
    ASSERT_TRUE(list.seek(Value(QStringLiteral("HNB")), QStringLiteral("banka")));
    EXPECT_EQ(list.value(u"cid_val").text(), QStringLiteral("HRK"));
    Cursor& rates = *s.cursor(u"tecaji");
    const QString listId = list.value(u"uq_id").text();
    ASSERT_TRUE(rates.seek(Value(listId + QStringLiteral("978")), QStringLiteral("id_liste")));
    EXPECT_EQ(rates.value(u"cid_val").text(), QStringLiteral("EUR"));
    EXPECT_EQ(rates.value(u"stecaj").number(), *Decimal::parse(u"7.5345"));
    EXPECT_EQ(rates.value(u"stecaj").number().toString(6), QStringLiteral("7.534500"));
    EXPECT_EQ(rates.value(u"jedinica").number(), Decimal(1));
}
