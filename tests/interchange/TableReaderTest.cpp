// Reading rows by key: the walk over the whole table and the key ranges give the
// same rows, each with the number of its key.

#include "interchange/TableReader.h"
#include "tests/masterdata/MasterDataFixture.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace interchange;

namespace {

// "sifra" of every row by key number, as eachKey hands them.
QMap<qsizetype, QStringList> byKey(TableReader& rd, platform::Cursor& c, const KeyTexts& keys)
{
    QMap<qsizetype, QStringList> out;
    const int code = c.def().fieldIndex(u"sifra"), name = c.def().fieldIndex(u"tekst");
    EXPECT_TRUE(rd.eachKey(c, code, QStringLiteral("sifra"), keys, [&](const platform::RowView& r, qsizetype n) {
        out[n] << r.value(name).text().trimmed();
    })) << rd.error().toStdString();
    return out;
}

} // namespace

TEST(TableReaderTest, TheWalkAndTheKeyRangesGiveEachKeyItsRows)
{
    testsupport::TestDatabase tdb;
    for (int i = 0; i < 40; ++i)
        mdtest::addRow(tdb.db(), "usluge", {{"sifra", QStringLiteral("U%1").arg(i, 2, 10, QChar(u'0'))},
                                            {"tekst", QStringLiteral("usluga %1").arg(i)}});
    mdtest::addRow(tdb.db(), "usluge", {{"sifra", "U07"}, {"tekst", "druga sedma"}});
    mdtest::addRow(tdb.db(), "usluge", {{"sifra", ""}, {"tekst", "bez šifre"}});

    TableReader rd(tdb.db());
    platform::Cursor& c = *rd.open(QStringLiteral("usluge"));
    // few keys (the ranges, U05..U31 taking rows that are no key) and many (the walk)
    KeyTexts few;
    for (const char* k : {"U31", " U07 ", "U05", "X99"})
        few.add(framework::TextUtil::trimBlanks(QStringView(QString::fromLatin1(k))));
    KeyTexts many;
    for (int i = 39; i >= 0; i -= 2)
        many.add(QStringLiteral("U%1").arg(i, 2, 10, QChar(u'0')));
    many.add(u"");
    ASSERT_LT(few.size() * 4, c.count());
    ASSERT_GE(many.size() * 4, c.count());

    const QMap<qsizetype, QStringList> f = byKey(rd, c, few);
    EXPECT_EQ(f.value(0), QStringList{"usluga 31"});
    EXPECT_EQ(f.value(1), QStringList({"usluga 7", "druga sedma"})) << "a key's rows in stored order";
    EXPECT_EQ(f.value(2), QStringList{"usluga 5"});
    EXPECT_FALSE(f.contains(3));
    EXPECT_EQ(f.size(), 3);

    const QMap<qsizetype, QStringList> m = byKey(rd, c, many);
    EXPECT_EQ(m.size(), 20) << "a blank key names no row";
    EXPECT_EQ(m.value(0), QStringList{"usluga 39"});
    EXPECT_EQ(m.value(16), QStringList({"usluga 7", "druga sedma"}));
    EXPECT_TRUE(c.filter().sql == nullptr && !c.filter().test) << "the filter is cleared";
}
