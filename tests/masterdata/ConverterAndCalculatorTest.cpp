/*
 * Runs the currency converter, the tariff matrix builder and the contract calculator against a
 * test database. The converter picks a rate list by bank and date and then converts from it; the
 * builder fills three buffered cursors for a new contract item; the calculator finds or is given a
 * contract, reads its matrix and prices a line. A shared concern is what each object sees and
 * when: committed rows count, buffered edits do not, and data already read stays until it is read
 * again. The inputs must be set before setactivelist, SetActiveContract or calcprice is called.
 */
#include "framework/messages/MessageSink.h"
#include "masterdata/TariffMatrixBuilder.h"
#include "masterdata/cambiovalute.h"
#include "masterdata/spedugocalc.h"
#include "tests/masterdata/MasterDataFixture.h"
#include "tests/masterdata/RatesFixture.h"
#include "tests/support/TestDatabase.h"

using namespace masterdata;
using mdtest::addList;
using mdtest::addRate;
using mdtest::addRow;
using mdtest::dec;
using platform::Cursor;
using platform::DataSession;

// The active list is the newest one of the bank dated on or before datum. For HNB on 4 March that
// is the list of 1 March, since the next starts on the 5th. An empty bank admits the lists of all
// banks.
TEST(Converter, ChoosesTheListThroughTheEngine)
{
    testsupport::TestDatabase tdb;
    platform::Database& db = tdb.db();
    const QString march1 = addList(db, "HNB", "40", QDate(2023, 3, 1));
    const QString march5 = addList(db, "HNB", "42", QDate(2023, 3, 5));
    const QString other = addList(db, "PBZ", "7", QDate(2023, 3, 5));
    // A trap for matching by prefix: on 4 March this list is newer than HNB's own, yet neither
    // "HNB" nor "HN" may find it.
    addList(db, "HNBX", "1", QDate(2023, 3, 4));
    addRate(db, march1, "978", "EUR", "7.5");
    addRate(db, march1, "840", "USD", "6");
    addRate(db, march5, "978", "EUR", "7.6");
    addRate(db, other, "978", "EUR", "9");

    cambiovalute cv(db);
    EXPECT_EQ(cv.id_liste, QString()) << "no list is active before setactivelist";
    EXPECT_EQ(cv.calcvalue(dec("100")), dec("0"));
    EXPECT_EQ(cv.datum, QDate::currentDate());

    struct Case {
        QDate datum;
        const char* bank;
        QString list;
        const char* brliste;
    };
    const QList<Case> cases = {
        {QDate(2023, 3, 4), "HNB", march1, "40"},
        {QDate(2023, 3, 5), "HNB", march5, "42"},
        {QDate(2023, 2, 28), "HNB", QString(), ""},
        {QDate(2023, 3, 9), "", march5, "42"},   // two banks on the newest date: the first stored
        {QDate(2023, 3, 4), "HN", QString(), ""},
        {QDate(2023, 3, 9), "PBZ", other, "7"},
    };
    // The same converter goes through all cases, so those without a list also show that the list,
    // its number and its currency from the case before are cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datum.toString().toStdString() + " " + c.bank);
        cv.datum = c.datum;
        cv.id_banke = QString::fromLatin1(c.bank);
        cv.setactivelist();
        EXPECT_EQ(cv.id_liste, c.list);
        EXPECT_EQ(cv.brliste, QString::fromLatin1(c.brliste));
        EXPECT_EQ(cv.cid_val, c.list.isEmpty() ? QString() : QStringLiteral("HRK"));
    }

    cv.datum = QDate(2023, 3, 4);
    cv.id_banke = QStringLiteral("HNB");
    cv.setactivelist();
    cv.cid_ulval = QStringLiteral("EUR");
    // The target is the list's own currency, which has no rate row in the list. The amount is only
    // multiplied: 100 * 7.5 = 750.
    cv.nid_izlval = QStringLiteral("191");
    EXPECT_EQ(cv.calcvalue(dec("100")), dec("750"));
    EXPECT_EQ(cv.getnormexchgrate(), dec("7.5"));
    cv.cid_izlval = QStringLiteral("USD");
    // Cleared so that the number and the code do not name two different currencies. Between two
    // foreign currencies the list currency is the middle step: 100 * 7.5 / 6 = 125.
    cv.nid_izlval.clear();
    EXPECT_EQ(cv.calcvalue(dec("100")), dec("125"));
    // Without a rate the normalized rate is 1 but the converted amount is 0, not 100. Only
    // findrate tells a missing rate from a real rate of 1.
    cv.cid_ulval = QStringLiteral("GBP");
    EXPECT_FALSE(cv.findrate()) << "no rate, told apart from a rate";
    EXPECT_EQ(cv.getnormexchgrate(), dec("1"));
    EXPECT_EQ(cv.calcvalue(dec("100")), dec("0"));
}

// Compares the lookup for many dates at once with setactivelist called date by date, for each bank
// text including the empty and the unknown one. The two ways must agree on the list, its currency
// and its rates.
TEST(Converter, TheListsOfManyDatesAreThoseEachDateMakesActive)
{
    testsupport::TestDatabase tdb;
    platform::Database& db = tdb.db();
    const QString march1 = addList(db, "HNB", "40", QDate(2023, 3, 1));
    const QString march5 = addList(db, "HNB", "42", QDate(2023, 3, 5));
    const QString other = addList(db, "PBZ", "7", QDate(2023, 3, 5));
    addList(db, "HNB", "43", QDate(2023, 3, 5)); // a second list of the day, stored later
    const QString march20 = addList(db, "HNB", "50", QDate(2023, 3, 20));
    addRate(db, march1, "978", "EUR", "7.5");
    addRate(db, march1, "840", "USD", "6");
    addRate(db, march5, "978", "EUR", "7.6");
    addRate(db, other, "978", "EUR", "9");
    // This list has no EUR. On 25 March EUR must be missing both ways, although older lists have
    // it: rates are taken from one list and never filled up from earlier ones.
    addRate(db, march20, "840", "USD", "6.2");

    // Unsorted, with 4 March twice and an invalid date at the end. 28 February lies before every
    // list.
    const QList<QDate> dates = {QDate(2023, 2, 28), QDate(2023, 3, 1), QDate(2023, 3, 4), QDate(2023, 3, 5),
                                QDate(2023, 3, 9), QDate(2023, 3, 4), QDate(2023, 3, 25), QDate()};
    cambiovalute cv(db);
    for (const char* bank : {"HNB", "", "PBZ", "HN"}) {
        SCOPED_TRACE(bank);
        cv.id_banke = QString::fromLatin1(bank);
        const QHash<QDate, RateList> lists = cv.activelists(dates);
        for (const QDate& d : dates) {
            SCOPED_TRACE(d.toString().toStdString());
            // An invalid date gets no entry at all. A valid date without a list does get one,
            // holding a list that is not active.
            if (!d.isValid()) {
                EXPECT_FALSE(lists.contains(d));
                continue;
            }
            cv.datum = d;
            cv.setactivelist();
            const RateList& one = cv.activeList();
            // Checked before the access because operator[] of a const QHash returns a default
            // value for a missing key, which could pass for a list that is not active.
            ASSERT_TRUE(lists.contains(d));
            const RateList& many = lists[d];
            EXPECT_EQ(many.isActive(), one.isActive());
            EXPECT_EQ(many.listCurrency().cid, one.listCurrency().cid);
            for (const char* cur : {"EUR", "USD"}) {
                const auto a = many.findrate({QString(), QString::fromLatin1(cur)});
                const auto b = one.findrate({QString(), QString::fromLatin1(cur)});
                // Both must be present or both absent before either is dereferenced below.
                ASSERT_EQ(bool(a), bool(b)) << cur;
                if (a)
                    EXPECT_EQ(a->perUnit(), b->perUnit()) << cur;
            }
        }
    }
    cv.id_banke = QStringLiteral("HNB");
    // Newest date first, so the result cannot depend on dates given in ascending order.
    const QHash<QDate, RateList> lists = cv.activelists({QDate(2023, 3, 9), QDate(2023, 3, 2)});
    EXPECT_EQ(lists[QDate(2023, 3, 9)].findrate({QString(), QStringLiteral("EUR")})->perUnit(), dec("7.6"))
        << "the first list stored of the newest date";
    // The list of 5 March has no USD, and the rate 6 of 1 March is not used in its place.
    EXPECT_FALSE(lists[QDate(2023, 3, 9)].findrate({QString(), QStringLiteral("USD")}));
    EXPECT_EQ(lists[QDate(2023, 3, 2)].findrate({QString(), QStringLiteral("USD")})->perUnit(), dec("6"));
}

TEST(Converter, SeesCommittedListsNotBufferedOnes)
{
    testsupport::TestDatabase tdb;
    cambiovalute cv(tdb.db());
    cv.datum = QDate(2023, 6, 30);
    cv.id_banke = QStringLiteral("HNB");
    cv.cid_ulval = QStringLiteral("EUR");
    cv.setactivelist();
    EXPECT_EQ(cv.brliste, QString());

    // a second workstation commits a list
    auto other = tdb.openAnother();
    const QString june = addList(*other, "HNB", "120", QDate(2023, 6, 20));
    addRate(*other, june, "978", "EUR", "7.53");
    // The converter does not notice new lists by itself; a commit elsewhere counts only from the
    // next setactivelist.
    cv.setactivelist();
    EXPECT_EQ(cv.id_liste, june);
    EXPECT_EQ(cv.getnormexchgrate(), dec("7.53"));

    // a form of this workstation still holds a newer list in its buffers
    DataSession form(tdb.db());
    ASSERT_TRUE(form.use(QStringLiteral("teclist"), QStringLiteral("teclist")));
    Cursor& lists = *form.cursor(u"teclist");
    // In this mode the appended row stays in the cursor's buffer until commit, which is what the
    // converter must not see.
    lists.setBufferMode(5);
    lists.append();
    lists.setValue(u"id_banke", QStringLiteral("HNB"));
    lists.setValue(u"brliste", QStringLiteral("121"));
    // Newer than the list of 20 June and still not after datum, so this list would be chosen at
    // once if the buffer were visible.
    lists.setValue(u"datum", QDate(2023, 6, 29));
    cv.setactivelist();
    EXPECT_EQ(cv.brliste, QStringLiteral("120"));
    ASSERT_TRUE(lists.commit());
    cv.setactivelist();
    EXPECT_EQ(cv.brliste, QStringLiteral("121"));
    EXPECT_FALSE(cv.findrate()) << "the new list has no rates yet";
}

TEST(TariffMatrix, ANewItemGetsItsRowsAndColumnsInTheBuffers)
{
    testsupport::TestDatabase tdb;
    DataSession s(tdb.db());
    for (const char* t : {"ugo_val", "ugo_row", "ugo_col"}) {
        ASSERT_TRUE(s.use(QString::fromLatin1(t), QString::fromLatin1(t)));
        // Buffering has to be on before build, so that its rows are pending and can be committed
        // or reverted together with the item.
        s.cursor(QString::fromLatin1(t))->setBufferMode(5);
    }
    Cursor& val = *s.cursor(u"ugo_val");
    Cursor& row = *s.cursor(u"ugo_row");
    Cursor& col = *s.cursor(u"ugo_col");
    ASSERT_TRUE(TariffMatrixBuilder::build(val, row, col, QStringLiteral("ITEM000001")));
    EXPECT_EQ(val.pendingCount(), 60);
    EXPECT_EQ(row.pendingCount(), 60);
    EXPECT_EQ(col.pendingCount(), 10);
    // The builder itself saves nothing; its caller decides. The loops below read the rows after
    // this commit.
    ASSERT_TRUE(val.commit() && row.commit() && col.commit());

    QStringList valIds;
    for (val.goTop(); !val.eof(); val.skip()) {
        EXPECT_EQ(val.value(u"id_parent").text(), QStringLiteral("ITEM000001"));
        valIds << val.value(u"uq_id").text();
    }
    QStringList ruleParents;
    for (row.goTop(); !row.eof(); row.skip())
        ruleParents << row.value(u"id_parent").text();
    // The parent of a rule row is the tariff row, not the item. Comparing whole lists proves one
    // rule for each tariff row and the same order in both tables.
    EXPECT_EQ(ruleParents, valIds) << "one rule row per tariff row, in the same order";
    QStringList names;
    for (col.goTop(); !col.eof(); col.skip())
        names << col.value(u"col_index").text() + col.value(u"col_name").text().trimmed();
    EXPECT_EQ(names, (QStringList{"01ZONA01", "02ZONA02", "03ZONA03", "04ZONA04", "05ZONA05", "06ZONA06", "07ZONA07",
                                  "08ZONA08", "09ZONA09", "10ZONA10"}));

    // reverted before a save, an item leaves no row behind
    ASSERT_TRUE(TariffMatrixBuilder::build(val, row, col, QStringLiteral("ITEM000002")));
    ASSERT_TRUE(val.revert() && row.revert() && col.revert());
    // The 60 are the committed rows of the first item; had the second one stayed, there would be
    // 120.
    EXPECT_EQ(val.count(), 60);
    EXPECT_EQ(row.count(), 60);
    EXPECT_EQ(col.count(), 10);
}

namespace {

// A saved contract of a customer, its item pricing PRIJEVOZ in zone 01 from 040 by
// the rows "#KG# <= 100" (#IZNOS#) and "#KG# <= 1000" (#IZNOS# * #KG# / 100).
QString saveContract(platform::Database& db, const char* ozn, const char* customer, const char* countries,
                     const char* rule0 = "#KG# <= 100")
{
    // Only the rule of the first row can be replaced, so a test can spoil that row and keep a
    // working second one behind it.
    return mdtest::saveContract(db, ozn, customer, countries, "PRIJEVOZ", "#DRZ# = '040'",
                                {{rule0, "#IZNOS#", "55"}, {"#KG# <= 1000", "#IZNOS# * #KG# / 100", "12"}});
}

} // namespace

// Shows the two ways to a contract: SetActiveContract searches by customer, country and service
// and fills in number and currency, while a caller that already has the number just sets ozn_ugo.
TEST(ContractCalculator, PricesALineFromASavedContract)
{
    testsupport::TestDatabase tdb;
    platform::Database& db = tdb.db();
    saveContract(db, "U-2023-1", "SAVA-UVOZ", "040, 191");
    framework::MessageSink sink;
    spedugocalc calc(db, &sink);
    calc.cIDFirme = QStringLiteral("SAVA-UVOZ");
    calc.cInDRZ = QStringLiteral("040");
    calc.sif_sta = QStringLiteral("PRIJEVOZ");
    ASSERT_TRUE(calc.SetActiveContract());
    EXPECT_EQ(calc.ozn_ugo, QStringLiteral("U-2023-1"));
    EXPECT_EQ(calc.cid_val, QStringLiteral("EUR"));
    calc.nInBto = dec("90");
    EXPECT_EQ(calc.calcprice(), dec("55"));
    calc.nInBto = dec("120");
    EXPECT_EQ(calc.calcprice(), dec("14.4"));
    EXPECT_EQ(calc.nCellValue, dec("12"));
    // The gross weight is still 120, but 1 Lm counts as 300 kg and is greater. The second row then
    // gives 12 * 300 / 100 = 36.
    calc.nInLm = dec("1");
    EXPECT_EQ(calc.calcprice(), dec("36")) << "1 Lm at 300 kg";
    EXPECT_EQ(calc.nObrKg, dec("300"));
    EXPECT_TRUE(sink.entries().isEmpty());

    // The contract lists 040 and 191 only and no other is saved. The failed search clears the
    // number, so the next price is 0, but it leaves the currency alone.
    calc.cInDRZ = QStringLiteral("705");
    EXPECT_FALSE(calc.SetActiveContract());
    EXPECT_EQ(calc.ozn_ugo, QString());
    EXPECT_EQ(calc.cid_val, QStringLiteral("EUR")) << "left as it was";
    EXPECT_EQ(calc.calcprice(), dec("0"));

    // a document names its contract itself; a blank number names none
    spedugocalc doc(db);
    // Trailing blanks, as a fixed-width field would deliver them, must not hinder the lookup.
    doc.ozn_ugo = QStringLiteral("U-2023-1            ");
    doc.sif_sta = QStringLiteral("PRIJEVOZ");
    doc.cInDRZ = QStringLiteral("040");
    doc.nInObrKg = dec("50");
    EXPECT_EQ(doc.calcprice(), dec("55"));
    doc.ozn_ugo.clear();
    EXPECT_EQ(doc.calcprice(), dec("0"));
    doc.Resetinputdata();
    // The 55 comes from the first price; the call with the blank number matched no cell and left
    // it in place.
    EXPECT_EQ(doc.nCellValue, dec("55")) << "kept by Resetinputdata";
    EXPECT_EQ(doc.sif_sta, QString());
}

TEST(ContractCalculator, ReadsEachContractOnceAndSeesNoBufferedEdits)
{
    testsupport::TestDatabase tdb;
    platform::Database& db = tdb.db();
    saveContract(db, "U-1", "", "");
    framework::MessageSink sink;
    spedugocalc calc(db, &sink);
    calc.ozn_ugo = QStringLiteral("U-1");
    calc.sif_sta = QStringLiteral("PRIJEVOZ");
    calc.cInDRZ = QStringLiteral("040");
    calc.nInBto = dec("10");
    EXPECT_EQ(calc.calcprice(), dec("55"));

    // a contract form changes the first amount and keeps it in its buffer
    DataSession form(db);
    ASSERT_TRUE(form.use(QStringLiteral("ugo_val"), QStringLiteral("ugo_val")));
    Cursor& val = *form.cursor(u"ugo_val");
    val.setBufferMode(5);
    // This is the only contract saved, so the top row is its first tariff row, and iznos01 is the
    // zone 01 cell priced above.
    val.goTop();
    val.setValue(u"iznos01", dec("66"));
    // a new calculator of the same inputs
    auto priceAnew = [&] {
        spedugocalc other(db, &sink);
        // Copies only the ContractInputs part. The matrix that calc has already read is not taken
        // along, so the new calculator must read the contract from the database itself.
        static_cast<ContractInputs&>(other) = calc;
        return other.calcprice();
    };
    EXPECT_EQ(priceAnew(), dec("55")) << "buffered edits are not seen";
    ASSERT_TRUE(val.commit());
    // The commit has happened, yet this calculator keeps its first reading, so lines priced by one
    // calculator share the same tariff. A new calculator is needed to see changes.
    EXPECT_EQ(calc.calcprice(), dec("55")) << "the calculator read the matrix once";
    EXPECT_EQ(priceAnew(), dec("66")) << "the next calculator sees the commit";
    EXPECT_TRUE(sink.entries().isEmpty());
}

TEST(ContractCalculator, EvaluationErrorsGoToTheSinkOnce)
{
    testsupport::TestDatabase tdb;
    saveContract(tdb.db(), "U-3", "", "", "PB:10000-20000");
    framework::MessageSink sink;
    spedugocalc calc(tdb.db(), &sink);
    calc.ozn_ugo = QStringLiteral("U-3");
    calc.sif_sta = QStringLiteral("PRIJEVOZ");
    calc.cInDRZ = QStringLiteral("040");
    calc.nInBto = dec("50");
    // 50 kg would fit the usual first row at 55. Its rule is no valid expression here, so the
    // second row prices 12 * 50 / 100 = 6.
    EXPECT_EQ(calc.calcprice(), dec("6")) << "the faulty row does not match; the next one prices";
    EXPECT_EQ(calc.calcprice(), dec("6"));
    // The second calcprice meets the same faulty rule again without adding an entry. The size is
    // asserted first because the checks below index the entries.
    ASSERT_EQ(sink.entries().size(), 1) << "reported once per calculator";
    EXPECT_TRUE(sink.entries()[0].isError);
    EXPECT_TRUE(sink.entries()[0].text.contains(u"PB:10000-20000")) << sink.entries()[0].text.toStdString();
}
