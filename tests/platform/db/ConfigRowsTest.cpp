/*
 * Checks that ConfigRows adds missing rows from JSON and leaves existing ones alone. The calls
 * return the number of rows added, or -1 with a message on failure. The first test applies the
 * same JSON twice with an edit in between, which must survive; the second applies the rows shipped
 * as a resource.
 */
#include "platform/db/ConfigRows.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ConfigRows, AddsMissingRowsOnceAndKeepsChangedOnes)
{
    testsupport::TestDatabase tdb;
    QByteArray rows = R"J({"table": "looktmpl", "key": ["templatename"],
        "rows": [{"templatename": "DRZAVE", "templatedata": "RetMode=\"RC\""},
                 {"templatename": "VALUTE", "templatedata": "ShowOrder=\"cid_val\""}]})J";
    QString err;
    EXPECT_EQ(ConfigRows::applyFile(tdb.db(), rows, &err), 2) << err.toStdString();
    {
        // The block ends this session before the rows are applied again, so the edit is found in
        // the database and not in a buffer.
        DataSession s(tdb.db());
        s.use(QStringLiteral("looktmpl"), QString());
        Cursor& c = *s.cursor(u"looktmpl");
        c.setBufferMode(5);
        c.goTop();
        c.setValue(u"templatedata", QStringLiteral("promijenio administrator"));
        ASSERT_TRUE(c.commit());
    }
    EXPECT_EQ(ConfigRows::applyFile(tdb.db(), rows, &err), 0) << "nothing twice";
    DataSession s(tdb.db());
    s.use(QStringLiteral("looktmpl"), QString());
    Cursor& c = *s.cursor(u"looktmpl");
    EXPECT_EQ(c.count(), 2);
    EXPECT_EQ(c.value(u"templatedata").text(), QStringLiteral("promijenio administrator"));

    EXPECT_EQ(ConfigRows::applyFile(tdb.db(), R"({"table": "nema", "rows": []})", &err), -1);
    EXPECT_TRUE(err.contains(u"nema"));
    // A number given for the text key is refused, not converted.
    EXPECT_EQ(ConfigRows::applyFile(tdb.db(), R"({"table": "looktmpl", "key": ["templatename"], "rows": [{"templatename": 5}]})", &err), -1);
}

TEST(ConfigRows, ShippedRowsLoad)
{
    testsupport::TestDatabase tdb;
    QString err;
    // Zero passes too: adding nothing is no error.
    EXPECT_GE(ConfigRows::apply(tdb.db(), QStringLiteral(":/data/rows"), &err), 0) << err.toStdString();
}
