/*
 * Checks the record cursor of the database layer from end to end through the EngineTest fixture:
 * opening, moving, ordering, filtering, searching, buffering, committing and scanning. Most tests
 * open "hdr" or "stavka" through the fixture's session, fill the table with seed(), then compare
 * walk(), text() or count() with what the rows should give. What is really stored is read through
 * a second database object from openAnother() with a session of its own, because the writing
 * cursor would show its own pending edits. The order of moves matters throughout: a cursor has one
 * current row, and under row buffering leaving that row is what writes it.
 */
#include "tests/platform/EngineFixture.h"

#include "platform/db/FieldCodec.h"

using namespace platform;
using namespace enginetest;

namespace {
// Sets the predicate alone and leaves the SQL condition at its default. Tests that also want rows
// narrowed in SQL assign sql on the returned filter, so the two halves can be given different
// conditions.
RowFilter where(std::function<bool(const RowView&)> f)
{
    RowFilter r;
    r.test = std::move(f);
    return r;
}
} // namespace

// Table names are accepted with the "data!" prefix and in either letter case. The last open fails
// because of its alias: "ZAG" equals the "zag" taken one step earlier, and aliases are compared
// without regard to case as well.
TEST_F(EngineTest, OpenUnknownTableFailsWithMessage)
{
    EXPECT_FALSE(session().use(QStringLiteral("data!nema"), QStringLiteral("nema")));
    EXPECT_EQ(session().lastError().code, EngineError::Code::UnknownTable);
    EXPECT_FALSE(session().isOpen(u"nema"));
    EXPECT_TRUE(session().use(QStringLiteral("DATA!HDR"), QStringLiteral("zag")));
    EXPECT_FALSE(session().use(QStringLiteral("data!hdr"), QStringLiteral("ZAG"))) << "alias taken";
}

TEST_F(EngineTest, FieldKindsRoundTripAndEmptyValuesAtEof)
{
    Cursor& c = open(QStringLiteral("hdr"));
    EXPECT_TRUE(c.eof());
    // With no current row a value still has its field's type and width, so a C(10) field gives ten
    // blanks and not a null or an empty text. Callers can read at EOF without a check.
    EXPECT_EQ(c.value(u"broj").text(), QString(10, u' '));
    EXPECT_EQ(c.value(u"iznos").number(), Decimal(0));
    EXPECT_FALSE(c.value(u"datum").date().isValid());
    EXPECT_FALSE(c.value(u"aktivan").logical());

    ASSERT_TRUE(c.append());
    EXPECT_TRUE(c.value(u"aktivan").logical()) << "default .T.";
    // The key is made at append, before anything is stored, and starts with the database's own id.
    // It must come back unchanged from storage further down.
    QString id = c.value(u"uq_id").text();
    EXPECT_EQ(id.size(), 10);
    EXPECT_TRUE(id.startsWith(tdb.db().dbcId()));
    EXPECT_LT(c.recno(), 0) << "appended rows are numbered below zero until committed";
    ASSERT_TRUE(c.setValue(u"broj", QStringLiteral("A1")));
    ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("Čvor đak šešir žuto ćup")));
    // Three decimals go into a field that keeps two. The value is an exact tie, so the direction
    // shows: away from zero gives 1234.57, while rounding to the even digit would give 1234.56.
    ASSERT_TRUE(c.setValue(u"iznos", *Decimal::parse(u"1234.565")));
    ASSERT_TRUE(c.setValue(u"datum", QDate(2026, 12, 21)));
    ASSERT_TRUE(c.setValue(u"kolicina", Decimal(42)));
    ASSERT_TRUE(c.setValue(u"vrijeme", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))));
    ASSERT_TRUE(c.setValue(u"napomena", QStringLiteral("prvi red\r\ndrugi red")));
    ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
    // The commit replaces the temporary negative number with a positive stored one and the row
    // stays current, so a recno saved before a commit of an appended row must not be used after
    // it.
    EXPECT_GT(c.recno(), 0);

    // A separate database object has none of the first cursor's buffer, so what is compared from
    // here on has gone through storage and back.
    auto other = tdb.openAnother();
    DataSession s2(*other);
    ASSERT_TRUE(s2.use(QStringLiteral("hdr"), QStringLiteral("hdr")));
    Cursor& r = *s2.cursor(u"hdr");
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(r.value(u"broj").text(), QStringLiteral("A1        "));
    EXPECT_EQ(r.value(u"naziv").text().trimmed(), QStringLiteral("Čvor đak šešir žuto ćup"));
    EXPECT_EQ(r.value(u"iznos").number(), *Decimal::parse(u"1234.57")) << "rounded half away from zero to 2";
    EXPECT_EQ(r.value(u"datum").date(), QDate(2026, 12, 21));
    EXPECT_EQ(r.value(u"kolicina").number(), Decimal(42));
    EXPECT_EQ(r.value(u"vrijeme"), Value(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))));
    EXPECT_EQ(r.value(u"napomena").text(), QStringLiteral("prvi red\r\ndrugi red"));
    EXPECT_EQ(r.value(u"uq_id").text(), id);
    // The internal row id is not one of the fields, so copying a row out gives exactly the fields
    // of the definition.
    EXPECT_FALSE(r.scatter().has(u"_rid"));
    EXPECT_EQ(r.scatter().size(), r.def().fields.size());
}

TEST_F(EngineTest, BadValuesAreRefusedAndLoseNothing)
{
    Cursor& c = open(QStringLiteral("hdr"));
    ASSERT_TRUE(c.append());
    ASSERT_TRUE(c.setValue(u"iznos", Decimal(5)));
    // The width counts every character: 999999999.99 takes 9 + 1 + 2 = 12 and fits, -999999999.99
    // takes 13 and does not, and -99999999.99 is back at 12.
    EXPECT_FALSE(c.setValue(u"iznos", *Decimal::parse(u"1234567890.5"))) << "N(12,2) holds 9 integer digits";
    EXPECT_EQ(c.lastError().code, EngineError::Code::ValueTooWide);
    EXPECT_TRUE(c.lastError().message.contains(u"IZNOS"));
    EXPECT_EQ(c.value(u"iznos").number(), Decimal(5)) << "the old value stays";
    EXPECT_TRUE(c.setValue(u"iznos", *Decimal::parse(u"999999999.99")));
    EXPECT_FALSE(c.setValue(u"iznos", *Decimal::parse(u"-999999999.99"))) << "the sign takes a place";
    EXPECT_TRUE(c.setValue(u"iznos", *Decimal::parse(u"-99999999.99")));
    EXPECT_FALSE(c.setValue(u"datum", QStringLiteral("31.02.2026"))) << "text into a date field";
    EXPECT_EQ(c.lastError().code, EngineError::Code::BadValue);
    EXPECT_FALSE(c.setValue(u"nepoznato", QStringLiteral("x")));
    EXPECT_EQ(c.lastError().code, EngineError::Code::UnknownField);
    // Text that is too long is treated unlike a number that is too wide: it is cut to the field's
    // width and the call succeeds. Fourteen characters go in and ten stay.
    ASSERT_TRUE(c.setValue(u"broj", QStringLiteral("12345678901234")));
    EXPECT_EQ(c.value(u"broj").text(), QStringLiteral("1234567890")) << "truncated to the width";
    // The refused values left nothing behind in the buffer that could stop the accepted ones from
    // being stored.
    EXPECT_TRUE(c.commit());
}

TEST_F(EngineTest, MovesOnZeroOneAndManyRows)
{
    Cursor& c = open(QStringLiteral("hdr"));
    EXPECT_FALSE(c.goTop());
    // On an empty table both ends hold at once, so a loop in either direction stops before its
    // first row, and moves from there fail without leaving that state.
    EXPECT_TRUE(c.eof() && c.bof());
    EXPECT_FALSE(c.skip());
    EXPECT_FALSE(c.skip(-1));

    seed(c, {{"B", "b", "2"}});
    EXPECT_EQ(walk(c), QStringList({"B"}));
    c.goTop();
    EXPECT_FALSE(c.skip(-1));
    EXPECT_TRUE(c.bof());
    EXPECT_EQ(text(c, u"broj"), QStringLiteral("B")) << "at BOF the first row stays current";
    // At BOF the pointer still stands on the first row, so a step forward goes to the row after
    // it. With a single row that is EOF, not the same row again.
    EXPECT_FALSE(c.skip());
    EXPECT_TRUE(c.eof());
    EXPECT_TRUE(c.skip(-1)) << "back from EOF lands on the last row";
    EXPECT_EQ(text(c, u"broj"), QStringLiteral("B"));

    // These rows join the B already there, which gives the record order B, A, C. No key order in
    // this test gives that sequence, so each expectation below tells the orders apart.
    seed(c, {{"A", "a", "1"}, {"C", "c", "3"}});
    EXPECT_EQ(walk(c), QStringList({"B", "A", "C"})) << "record order";
    ASSERT_TRUE(c.setOrder(QStringLiteral("broj")));
    EXPECT_EQ(walk(c), QStringList({"A", "B", "C"}));
    EXPECT_EQ(walkBack(c), QStringList({"C", "B", "A"}));
    // The second argument turns an ascending tag round. The "iznosd" tag used next is descending
    // by itself and needs no argument to give the same sequence.
    ASSERT_TRUE(c.setOrder(QStringLiteral("broj"), true));
    EXPECT_EQ(walk(c), QStringList({"C", "B", "A"}));
    ASSERT_TRUE(c.setOrder(QStringLiteral("iznosd")));
    EXPECT_EQ(walk(c), QStringList({"C", "B", "A"})) << "descending tag";
    EXPECT_FALSE(c.setOrder(QStringLiteral("nema")));
    EXPECT_EQ(c.lastError().code, EngineError::Code::UnknownTag);
}

TEST_F(EngineTest, KeysetPagingWalksLargeTablesBothWays)
{
    Cursor& c = open(QStringLiteral("hdr"));
    QStringList expected;
    for (int i = 0; i < 1500; ++i) {
        ASSERT_TRUE(c.append());
        // 7919 has no factor in common with 1500, so the products taken modulo 1500 give each
        // number from 0 to 1499 once, in scattered order: i = 1 gives K00419. Record order and key
        // order therefore differ, and no key repeats.
        QString b = QStringLiteral("K%1").arg((i * 7919) % 1500, 5, 10, QChar(u'0'));
        c.setValue(u"broj", b);
        // equal names force the row id to break ties
        c.setValue(u"naziv", QStringLiteral("N%1").arg(i % 3));
        expected << b;
    }
    ASSERT_TRUE(c.commit());
    ASSERT_TRUE(c.setOrder(QStringLiteral("broj")));
    expected.sort();
    EXPECT_EQ(walk(c), expected);
    QStringList back = walkBack(c);
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, expected);
    EXPECT_EQ(c.count(), 1500);

    // Three names over 1500 rows make runs of 500 equal keys, so page bounds fall inside a run. A
    // bound on the name alone would skip or repeat rows there, which the final count would show;
    // the order itself can only be checked as not falling.
    ASSERT_TRUE(c.setOrder(QStringLiteral("naziv")));
    int n = 0;
    QString prev;
    for (c.goTop(); !c.eof(); c.skip()) {
        QString cur = text(c, u"naziv");
        EXPECT_LE(prev, cur);
        prev = cur;
        ++n;
    }
    EXPECT_EQ(n, 1500);
    // skipping far in one step crosses pages
    c.goTop();
    // From the first row this lands on row 1201 of 1500. The 299 rows left are fewer than the 400
    // asked for next, so that move fails and ends at EOF.
    EXPECT_TRUE(c.skip(1200));
    EXPECT_FALSE(c.skip(400));
    EXPECT_TRUE(c.eof());
}

TEST_F(EngineTest, FiltersHideRowsAndReadOtherAliases)
{
    Cursor& h = open(QStringLiteral("hdr"));
    seed(h, {{"A", "x", "10"}, {"B", "y", "20"}, {"C", "x", "30"}, {"D", "y", "40"}});
    Cursor& s = open(QStringLiteral("stavka"));
    DataSession& ses = session();
    // the row being tested against the current row of another alias
    h.setFilter(where([&ses](const RowView& row) {
        return row.value(u"naziv").text().trimmed() == ses.cursor(u"stavka")->value(u"opis").text().trimmed();
    }));
    // The predicate reads the current row of "stavka" each time it is asked, not when the filter
    // is set. Changing that row's text from x to y below changes which rows pass with no new call
    // to setFilter, so an answer kept from the earlier walk would be wrong.
    ASSERT_TRUE(s.append());
    s.setValue(u"opis", QStringLiteral("x"));
    EXPECT_EQ(walk(h), QStringList({"A", "C"}));
    s.setValue(u"opis", QStringLiteral("y"));
    EXPECT_EQ(walk(h), QStringList({"B", "D"}));
    EXPECT_EQ(h.count(), 2);

    // narrowed in SQL, decided by the predicate
    RowFilter f = where([](const RowView& row) { return row.value(u"iznos").number() > Decimal(15); });
    // The condition repeats the predicate's bound of 15, so the database can leave out A with its
    // 10 while the predicate still has the last word on each row it gets.
    f.sql = std::make_shared<SqlCondition>(SqlCondition::compare(SqlCondition::Op::Gt, h.def().fieldIndex(u"iznos"), [] { return Value(Decimal(15)); }));
    h.setFilter(f);
    EXPECT_EQ(walk(h), QStringList({"B", "C", "D"}));
    EXPECT_EQ(h.count(where([](const RowView& row) { return row.value(u"naziv").text().startsWith(u'y'); })), 2);

    // deleted rows are hidden from moves and counts
    h.clearFilter();
    // The second row, B, is deleted in the buffer alone. Moves and counts leave it out at once,
    // although nothing is stored until a commit.
    h.goTop();
    h.skip();
    ASSERT_TRUE(h.deleteCurrent());
    EXPECT_EQ(walk(h), QStringList({"A", "C", "D"}));
    EXPECT_EQ(h.count(), 3);
    // The result is the number of rows this call deleted: A and C, whose names start with x. The
    // pending delete of B is not among them, and the single revert below brings back all three.
    EXPECT_EQ(h.deleteWhere(where([](const RowView& row) { return row.value(u"naziv").text().startsWith(u'x'); })), 2);
    EXPECT_EQ(walk(h), QStringList({"D"}));
    ASSERT_TRUE(h.revert());
    EXPECT_EQ(walk(h), QStringList({"A", "B", "C", "D"}));
}

TEST_F(EngineTest, SeekAndLocate)
{
    Cursor& c = open(QStringLiteral("hdr"));
    seed(c, {{"AB", "1", "1"}, {"ABC", "2", "2"}, {"B", "3", "3"}, {"AB!", "4", "4"}});
    // A key matches the start of the padded field and the first match in tag order wins. "AB" is
    // stored with trailing blanks, and a blank sorts before "!", so the order is AB, AB!, ABC, B.
    // That is why "A" and "AB " both find row 1, while "ABD" finds nothing although keys close to
    // it exist.
    struct Case { const char* key; bool found; const char* naziv; } cases[] = {
        {"AB", true, "1"}, {"ABC", true, "2"}, {"AB ", true, "1"}, {"ABC ", true, "2"},
        {"A", true, "1"}, {"AB!", true, "4"}, {"ABD", false, ""}, {"C", false, ""}, {"", true, "1"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(c.seek(QString::fromUtf8(k.key), QStringLiteral("broj")), k.found) << k.key;
        // A search that finds nothing leaves the cursor at EOF, not on the nearest key.
        EXPECT_EQ(c.eof(), !k.found) << k.key;
        if (k.found) {
            EXPECT_EQ(text(c, u"naziv"), QString::fromUtf8(k.naziv)) << k.key;
        }
    }
    EXPECT_EQ(c.order(), QString()) << "seek by a tag leaves the order alone";

    Cursor& s = open(QStringLiteral("stavka"));
    // The rows are appended as P1/2, P2/1, P1/1, so the row expected for P1 is the one entered
    // last. Giving just the first part of the composite key must still land on the lowest rbr.
    for (auto [parent, rbr] : {std::pair{"P1", 2}, {"P2", 1}, {"P1", 1}}) {
        s.append();
        s.setValue(u"id_parent", QString::fromUtf8(parent));
        s.setValue(u"rbr", Decimal(rbr));
        s.setValue(u"opis", QStringLiteral("%1/%2").arg(parent).arg(rbr));
    }
    ASSERT_TRUE(s.commit());
    ASSERT_TRUE(s.seek(QStringLiteral("P1"), QStringLiteral("parent")));
    EXPECT_EQ(text(s, u"opis"), QStringLiteral("P1/1")) << "composite key orders by the second field too";
    EXPECT_FALSE(s.seek(QStringLiteral("P3"), QStringLiteral("parent")));
    EXPECT_FALSE(s.seek(Decimal(1), QStringLiteral("parent"))) << "a number against a text key";

    // Since seeking by a tag left the order alone, the matches come in record order: ABC, B, AB!.
    // In tag order AB! would have come first. continueLocate() repeats the same condition from the
    // row after the current one and ends at EOF.
    EXPECT_TRUE(c.locate(where([](const RowView& r) { return r.value(u"iznos").number() >= Decimal(2); })));
    EXPECT_EQ(text(c, u"broj"), QStringLiteral("ABC"));
    EXPECT_TRUE(c.continueLocate());
    EXPECT_EQ(text(c, u"broj"), QStringLiteral("B"));
    EXPECT_TRUE(c.continueLocate());
    EXPECT_EQ(text(c, u"broj"), QStringLiteral("AB!"));
    EXPECT_FALSE(c.continueLocate());
    EXPECT_TRUE(c.eof());
}

TEST_F(EngineTest, GoRecordIsStableForStoredAndAppendedRows)
{
    Cursor& c = open(QStringLiteral("hdr"));
    seed(c, {{"A", "a", "1"}, {"B", "b", "2"}});
    c.goTop();
    qint64 a = c.recno();
    ASSERT_TRUE(c.append());
    c.setValue(u"broj", QStringLiteral("N"));
    // The negative number works as a handle for the row while it is pending, so goRecord() can
    // return to it just as to a stored one.
    qint64 n = c.recno();
    EXPECT_LT(n, 0);
    ASSERT_TRUE(c.goRecord(a));
    EXPECT_EQ(text(c, u"broj"), QStringLiteral("A"));
    ASSERT_TRUE(c.goRecord(n));
    EXPECT_EQ(text(c, u"broj"), QStringLiteral("N"));
    EXPECT_FALSE(c.goRecord(999999));
    EXPECT_EQ(text(c, u"broj"), QStringLiteral("N")) << "a failed goto leaves the pointer";
    EXPECT_EQ(walk(c), QStringList({"A", "B", "N"})) << "appended rows come last in record order";
}

TEST_F(EngineTest, TableBufferingKeepsEditsUntilCommitOrRevert)
{
    Cursor& c = open(QStringLiteral("hdr"));
    seed(c, {{"A", "a", "1"}, {"B", "b", "2"}});
    c.goTop();
    c.setValue(u"naziv", QStringLiteral("izmjena"));
    c.skip();
    c.setValue(u"naziv", QStringLiteral("druga"));
    c.append();
    c.setValue(u"broj", QStringLiteral("C"));
    // Two changed rows and one appended. Moving between them wrote nothing, which is what sets
    // this mode apart from row buffering.
    EXPECT_EQ(c.pendingCount(), 3);
    EXPECT_EQ(c.rowState(), Cursor::RowState::Appended);

    auto other = tdb.openAnother();
    DataSession s2(*other);
    s2.use(QStringLiteral("hdr"), QStringLiteral("hdr"));
    Cursor& r = *s2.cursor(u"hdr");
    EXPECT_EQ(r.count(), 2) << "another workstation sees only what is stored";
    EXPECT_EQ(text(r, u"naziv"), QStringLiteral("a"));

    ASSERT_TRUE(c.revert());
    EXPECT_FALSE(c.hasPendingChanges());
    EXPECT_EQ(walk(c), QStringList({"A", "B"})) << "the appended row vanished";
    c.goTop();
    EXPECT_EQ(text(c, u"naziv"), QStringLiteral("a"));

    // The pointer is on A again, so this commit carries a change to A and a delete of B, and the
    // other session must see both: the new name and one row left.
    c.setValue(u"naziv", QStringLiteral("izmjena"));
    c.skip();
    c.deleteCurrent();
    ASSERT_TRUE(c.commit());
    r.refresh();
    r.goTop();
    EXPECT_EQ(text(r, u"naziv"), QStringLiteral("izmjena"));
    EXPECT_EQ(r.count(), 1);
}

TEST_F(EngineTest, PendingRowsAreVisitedWithTheirStateAndReadValuesWithoutMovingTheCursor)
{
    Cursor& c = open(QStringLiteral("hdr"));
    seed(c, {{"A", "a", "1"}, {"B", "b", "2"}, {"C", "c", "3"}});
    c.goTop();
    c.setValue(u"naziv", QStringLiteral("x"));
    c.skip();
    c.deleteCurrent();
    // B is already hidden by its pending delete, so one step from the top passes over it and lands
    // on C.
    c.goTop();
    c.skip(); // C
    c.setValue(u"naziv", QStringLiteral("skriven"));
    // The filter is applied to a row's present values. C was stored as "c" but now reads
    // "skriven", so it is left out of the visit although its change is still pending.
    c.setFilter(where([](const RowView& r) { return r.value(u"naziv").text().trimmed() != u"skriven"; }));
    c.append();
    c.setValue(u"broj", QStringLiteral("D"));
    const qint64 at = c.recno();

    QStringList seen;
    // The third argument holds the values as they were read and is null for an appended row, which
    // has none; the test writes "-" for it. The expected texts show the states: 1 changed, 2
    // appended, 3 deleted. A deleted row still gives its values.
    c.eachPending([&](Cursor::RowState state, const RowView& now, const RowView* read) {
        const QString was = read ? read->value(u"naziv").text().trimmed() : QStringLiteral("-");
        seen << QStringLiteral("%1 %2 %3>%4")
                    .arg(int(state))
                    .arg(now.value(u"broj").text().trimmed(), was, now.value(u"naziv").text().trimmed());
        return true;
    });
    // Sorting keeps the test free of the order in which pending rows are visited.
    seen.sort();
    EXPECT_EQ(seen, QStringList({"1 A a>x", "2 D ->", "3 B b>b"})) << "C is left out by the filter";
    EXPECT_EQ(c.recno(), at);
    EXPECT_EQ(c.rowState(), Cursor::RowState::Appended);

    int calls = 0;
    // The first call raises the count to 1, and 1 < 1 is false, so the visit must end although
    // more rows are pending.
    c.eachPending([&](Cursor::RowState, const RowView&, const RowView*) { return ++calls < 1; });
    EXPECT_EQ(calls, 1) << "false ends it";
}

TEST_F(EngineTest, RowBufferingWritesWhenThePointerMovesAndUnbufferedAtOnce)
{
    // Mode 3 buffers one row and writes it when the pointer leaves it; mode 1, set further down,
    // writes with each setValue(). The second session reads after each step to show when the
    // change really arrived.
    Cursor& c = open(QStringLiteral("hdr"), 3);
    seed(c, {{"A", "a", "1"}, {"B", "b", "2"}});
    auto other = tdb.openAnother();
    DataSession s2(*other);
    s2.use(QStringLiteral("hdr"), QStringLiteral("hdr"));
    Cursor& r = *s2.cursor(u"hdr");

    c.goTop();
    c.setValue(u"naziv", QStringLiteral("red"));
    r.goTop();
    EXPECT_EQ(text(r, u"naziv"), QStringLiteral("a"));
    // Leaving A is what stores its change. The pointer is now on B, so the unbuffered write below
    // goes to B, and the reader has to step to its second row to see it.
    c.skip();
    EXPECT_FALSE(c.hasPendingChanges());
    r.goTop();
    EXPECT_EQ(text(r, u"naziv"), QStringLiteral("red"));

    c.setBufferMode(1);
    c.setValue(u"naziv", QStringLiteral("odmah"));
    r.goTop();
    r.skip();
    EXPECT_EQ(text(r, u"naziv"), QStringLiteral("odmah"));
    EXPECT_FALSE(c.hasPendingChanges());
}

// A reader that moves the pointer under a hold (a grid reading its rows) does not
// leave the row: its change, an appended row's too, stays pending until the pointer
// moves without a hold.
TEST_F(EngineTest, RowBufferingHoldsTheRowWhileItsReaderMoves)
{
    Cursor& c = open(QStringLiteral("hdr"), 3);
    seed(c, {{"A", "a", "1"}, {"B", "b", "2"}});
    auto other = tdb.openAnother();
    DataSession s2(*other);
    s2.use(QStringLiteral("hdr"), QStringLiteral("hdr"));
    Cursor& r = *s2.cursor(u"hdr");

    ASSERT_TRUE(c.append());
    c.setValue(u"broj", QStringLiteral("C"));
    const qint64 appended = c.recno();
    // Without the hold, the first move of the loop below would leave the appended row and write
    // it.
    c.holdRow(true);
    c.holdRow(true);   // holds nest
    for (c.goTop(); !c.eof(); c.skip())
        ;
    // One of the two holds is still in force, so the move back to the row writes nothing either.
    // The row is still found by its negative number, which shows that it was never stored.
    c.holdRow(false);
    ASSERT_TRUE(c.goRecord(appended));
    EXPECT_TRUE(c.hasPendingChanges());
    EXPECT_EQ(r.count(), 2);
    // Giving up the last hold writes nothing by itself. The row can still be edited, and the next
    // move, goTop(), stores the append together with that edit.
    c.holdRow(false);
    c.setValue(u"naziv", QStringLiteral("c"));
    c.goTop();
    EXPECT_FALSE(c.hasPendingChanges());
    r.refresh();
    EXPECT_EQ(r.count(), 3);
}

TEST_F(EngineTest, StaleCommitFailsWritesNothingAndKeepsEdits)
{
    Cursor& c = open(QStringLiteral("hdr"));
    seed(c, {{"A", "a", "1"}, {"B", "b", "2"}});
    auto other = tdb.openAnother();
    DataSession s2(*other);
    s2.use(QStringLiteral("hdr"), QStringLiteral("hdr"));
    Cursor& r = *s2.cursor(u"hdr");
    r.setBufferMode(5);

    c.goTop();
    c.setValue(u"naziv", QStringLiteral("moja"));
    c.skip();
    c.setValue(u"naziv", QStringLiteral("moja2"));
    // the other workstation changes the first row after we read it
    r.goTop();
    // This commit raises the first row's stored version after c had read it. c's edit of the
    // second row is not stale, but a commit is all or nothing, so that edit must not be stored
    // either.
    r.setValue(u"naziv", QStringLiteral("tuđa"));
    ASSERT_TRUE(r.commit());

    EXPECT_FALSE(c.commit());
    EXPECT_EQ(c.lastError().code, EngineError::Code::Conflict);
    EXPECT_TRUE(c.lastError().message.contains(u"drugoj radnoj stanici"));
    EXPECT_EQ(c.pendingCount(), 2) << "every edit stays pending";
    EXPECT_EQ(text(c, u"naziv"), QStringLiteral("moja2"));
    r.refresh();
    r.goTop();
    EXPECT_EQ(text(r, u"naziv"), QStringLiteral("tuđa"));
    r.skip();
    EXPECT_EQ(text(r, u"naziv"), QStringLiteral("b")) << "nothing of the failed commit was written";

    // a row deleted elsewhere fails a delete too
    c.revert();
    // c has to read B before the other session deletes it, otherwise there would be no row to
    // delete here.
    c.goTop();
    c.skip();
    r.goTop();
    r.skip();
    r.deleteCurrent();
    ASSERT_TRUE(r.commit());
    // Under table buffering the delete merely marks the row and succeeds. The conflict shows when
    // the commit finds the stored row gone.
    ASSERT_TRUE(c.deleteCurrent());
    EXPECT_FALSE(c.commit());
    EXPECT_EQ(c.lastError().code, EngineError::Code::Conflict);
}

TEST_F(EngineTest, NestedRollbackRestoresEveryPendingEdit)
{
    Cursor& h = open(QStringLiteral("hdr"));
    Cursor& s = open(QStringLiteral("stavka"));
    ASSERT_TRUE(h.append());
    h.setValue(u"broj", QStringLiteral("H1"));
    // The parent's key exists as soon as the row is appended, so child rows can point to it before
    // either table is stored.
    QString key = h.value(u"uq_id").text();
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(s.append());
        s.setValue(u"id_parent", key);
        s.setValue(u"rbr", Decimal(i));
    }
    DataSession& ses = session();
    ASSERT_TRUE(ses.begin());
    ASSERT_TRUE(h.commit());
    EXPECT_FALSE(h.hasPendingChanges());
    // The second begin() opens an inner level: the header was written at level 1 and the items are
    // written at level 2. Each rollback returns to the buffers just what its own level wrote,
    // first the three items, then the header.
    ASSERT_TRUE(ses.begin());
    ASSERT_TRUE(s.commit());
    EXPECT_FALSE(s.hasPendingChanges());
    ASSERT_TRUE(ses.rollback());
    EXPECT_EQ(ses.transactionLevel(), 1);
    EXPECT_EQ(s.pendingCount(), 3) << "the inner level's rows are pending again";
    EXPECT_FALSE(h.hasPendingChanges()) << "the outer level's write stands until it ends";
    ASSERT_TRUE(ses.rollback());
    EXPECT_EQ(h.pendingCount(), 1);
    EXPECT_EQ(h.rowState(), Cursor::RowState::Appended);
    EXPECT_EQ(text(h, u"broj"), QStringLiteral("H1"));
    EXPECT_EQ(s.value(u"id_parent").text(), key);

    auto other = tdb.openAnother();
    DataSession s2(*other);
    s2.use(QStringLiteral("hdr"), QStringLiteral("hdr"));
    s2.use(QStringLiteral("stavka"), QStringLiteral("stavka"));
    EXPECT_EQ(s2.cursor(u"hdr")->count(), 0);
    EXPECT_EQ(s2.cursor(u"stavka")->count(), 0);

    // the same edits commit after the failed attempt
    ASSERT_TRUE(ses.begin());
    // Rolling back restored the appended rows with their keys, so the same commits can simply be
    // made again, this time within one level.
    ASSERT_TRUE(h.commit());
    ASSERT_TRUE(s.commit());
    ASSERT_TRUE(ses.commitTransaction());
    s2.cursor(u"stavka")->refresh();
    EXPECT_EQ(s2.cursor(u"stavka")->count(), 3);
    EXPECT_EQ(s2.cursor(u"hdr")->count(), 1);
}

TEST_F(EngineTest, InMemoryCursors)
{
    DataSession& ses = session();
    FieldDef val = FieldDef::make(QStringLiteral("iznos"), FieldType::Numeric, 12, 2);
    FieldDef cur = FieldDef::make(QStringLiteral("valuta"), FieldType::Character, 3);
    FieldDef dat = FieldDef::make(QStringLiteral("datum"), FieldType::Date);
    ASSERT_TRUE(ses.createCursor(QStringLiteral("vrijed"), {val, cur, dat}));
    // Creating a cursor also selects it, so it can be taken from the session without its alias.
    Cursor& c = *ses.selected();
    EXPECT_EQ(c.alias(), QStringLiteral("vrijed"));
    EXPECT_FALSE(c.isTable());
    // The amounts add up to exactly 170.60 in decimal arithmetic. The 0.1 is there because binary
    // floating point cannot hold it exactly.
    for (auto [amount, code] : {std::pair{"150.5", "EUR"}, {"20", "USD"}, {"0.1", "CHF"}}) {
        ASSERT_TRUE(c.append());
        c.setValue(u"iznos", *Decimal::parse(QString::fromUtf8(amount)));
        c.setValue(u"valuta", QString::fromUtf8(code));
    }
    Decimal sum;
    for (c.goTop(); !c.eof(); c.skip())
        sum += c.value(u"iznos").number();
    EXPECT_EQ(sum, *Decimal::parse(u"170.60"));
    EXPECT_EQ(c.count(), 3);
    ASSERT_TRUE(c.zap());
    EXPECT_EQ(c.count(), 0);
    EXPECT_TRUE(c.eof());
    ASSERT_TRUE(ses.close(QStringLiteral("VRIJED")));
    EXPECT_FALSE(ses.isOpen(u"vrijed"));
}

TEST_F(EngineTest, SessionsAreIndependent)
{
    Cursor& c = open(QStringLiteral("hdr"));
    seed(c, {{"A", "a", "1"}});
    // This session shares the Database object with the fixture's, unlike those made on
    // openAnother(). Buffers and transaction levels must still be kept per session: the rollback
    // gives the edit back to o, and c never sees it.
    DataSession other(tdb.db());
    ASSERT_TRUE(other.use(QStringLiteral("hdr"), QStringLiteral("hdr")));
    Cursor& o = *other.cursor(u"hdr");
    o.setBufferMode(5);
    o.goTop();
    o.setValue(u"naziv", QStringLiteral("druga sesija"));
    c.goTop();
    EXPECT_EQ(text(c, u"naziv"), QStringLiteral("a")) << "buffers belong to their session";
    ASSERT_TRUE(other.begin());
    ASSERT_TRUE(o.commit());
    EXPECT_EQ(session().transactionLevel(), 0);
    ASSERT_TRUE(other.rollback());
    EXPECT_TRUE(o.hasPendingChanges());
    c.refresh();
    EXPECT_EQ(text(c, u"naziv"), QStringLiteral("a"));
}

TEST_F(EngineTest, ChosenRecordsCommitAloneAndMemoryCursorsTakeTags)
{
    Cursor& c = open(QStringLiteral("hdr"));
    seed(c, {{"A", "a", "1"}, {"B", "b", "2"}, {"C", "c", "3"}});
    c.goTop();
    c.setValue(u"naziv", QStringLiteral("nespremljeno"));
    QList<qint64> gone;
    // The record numbers of the deleted rows, B and C, are collected in `gone`, so exactly those
    // can be committed while A's unsaved name stays in the buffer.
    EXPECT_EQ(c.deleteWhere(where([](const RowView& r) { return r.value(u"broj").text().trimmed() != u"A"; }), &gone), 2);
    ASSERT_EQ(gone.size(), 2);
    ASSERT_TRUE(c.commitRecords(gone));
    EXPECT_EQ(c.pendingCount(), 1) << "the other edit stays pending";
    EXPECT_EQ(c.rowState(), Cursor::RowState::Changed);
    ASSERT_TRUE(c.revertRecords({c.recno()}));
    EXPECT_EQ(text(c, u"naziv"), QStringLiteral("a"));
    EXPECT_EQ(walk(c), QStringList({"A"}));

    DataSession& s = session();
    ASSERT_TRUE(s.createCursor(QStringLiteral("tmp"), {FieldDef::make(QStringLiteral("broj"), FieldType::Character, 5),
                                                      FieldDef::make(QStringLiteral("iznos"), FieldType::Numeric, 8, 2)}));
    Cursor& t = *s.cursor(u"tmp");
    for (const char* b : {"Z", "M", "A"}) {
        t.append();
        t.setValue(u"broj", QString::fromUtf8(b));
    }
    // The tag is added after the rows, which are still uncommitted, so it has to cover rows
    // already present. Z, M, A must then walk as A, M, Z.
    ASSERT_TRUE(t.indexOn(QStringLiteral("broj"), QStringLiteral("broj")));
    ASSERT_TRUE(t.setOrder(QStringLiteral("broj")));
    EXPECT_EQ(walk(t), QStringList({"A", "M", "Z"}));
    EXPECT_TRUE(t.seek(QStringLiteral("M")));
    EXPECT_FALSE(c.indexOn(QStringLiteral("x"), QStringLiteral("broj"))) << "tables keep their schema's tags";
}

TEST_F(EngineTest, AnUnchangedRowKeepsItsVersion)
{
    Cursor& c = open(QStringLiteral("hdr"));
    seed(c, {{"A", "a", "1"}});
    c.goTop();
    // Were this commit to raise the stored version without the cursor noticing, the real change
    // after it would be refused as a conflict. That is why the second commit is the one that
    // proves the point.
    ASSERT_TRUE(c.setValue(u"naziv", c.value(u"naziv"))); // the same value: nothing to write
    ASSERT_TRUE(c.commit());
    ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("nova")));
    EXPECT_TRUE(c.commit()) << c.lastError().message.toStdString();
    c.setBufferMode(1);
    // The same without buffering: an empty date over an empty date writes nothing, and the real
    // date after it must not meet a version it does not know.
    EXPECT_TRUE(c.setValue(u"datum", QDate()));
    EXPECT_TRUE(c.setValue(u"datum", QDate(2026, 1, 1))) << c.lastError().message.toStdString();
}

TEST_F(EngineTest, OneFieldWriteBesidePendingEditsAndAfterAnotherWorkstation)
{
    Cursor& c = open(QStringLiteral("hdr"));
    seed(c, {{"A", "a", "1"}, {"B", "b", "2"}});
    auto other = tdb.openAnother();
    DataSession s2(*other);
    s2.use(QStringLiteral("hdr"), QStringLiteral("hdr"));
    Cursor& r = *s2.cursor(u"hdr");
    r.setBufferMode(5);
    // Gives name and amount as stored, read through the other session after a refresh. It moves
    // r's pointer, so the steps below position r again before they use it to change a row.
    auto storedRow = [&](int skip) {
        r.refresh();
        r.goTop();
        r.skip(skip);
        return text(r, u"naziv") + u'/' + r.value(u"iznos").number().toString(2);
    };

    // beside a pending edit: only that field is stored, the edit stays pending
    c.goTop();
    ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("moja")));
    // writeField() stores one field at once, whatever the buffer mode, and leaves the pending name
    // alone: the store then holds a/7.50 while the cursor shows "moja".
    ASSERT_TRUE(c.writeField(u"iznos", *platform::Decimal::parse(QStringLiteral("7.5"))))
        << c.lastError().message.toStdString();
    EXPECT_EQ(storedRow(0), "a/7.50");
    EXPECT_EQ(c.rowState(), Cursor::RowState::Changed);
    EXPECT_EQ(text(c, u"naziv"), "moja");
    // The written value also becomes the value the row counts as read with. Together with the new
    // version this lets the following commit store the name without a conflict with the cursor's
    // own write.
    EXPECT_EQ(c.oldValue(c.def().fieldIndex(u"iznos")).number(), *platform::Decimal::parse(QStringLiteral("7.5")));
    ASSERT_TRUE(c.commit()) << "the buffer took the new version";
    EXPECT_EQ(storedRow(0), "moja/7.50");

    // a write of the only pending field leaves nothing pending
    ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("opet")));
    // The written value replaces the pending "opet". No other field of the row differs from the
    // store, so the row stops being pending.
    ASSERT_TRUE(c.writeField(u"naziv", QStringLiteral("zadnja")));
    EXPECT_FALSE(c.hasPendingChanges());
    EXPECT_EQ(storedRow(0), "zadnja/7.50");

    // after another workstation's change: refused, nothing written, the buffer as it was
    c.skip();
    ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("moja2")));
    r.goTop();
    r.skip();
    r.setValue(u"iznos", 9);
    ASSERT_TRUE(r.commit());
    // The row's version has moved on, so the write is refused even though it touches one field.
    // The cursor goes on showing the 2 it had read, not the 9 now stored.
    EXPECT_FALSE(c.writeField(u"iznos", 3));
    EXPECT_EQ(c.lastError().code, EngineError::Code::Conflict);
    EXPECT_EQ(storedRow(1), "b/9.00");
    EXPECT_EQ(text(c, u"naziv"), "moja2");
    EXPECT_EQ(c.value(u"iznos").number(), platform::Decimal(2));
    EXPECT_EQ(c.pendingCount(), 1);

    // a row deleted elsewhere, a row not yet stored and an unknown field are refused
    c.revert();
    r.goTop();
    r.skip();
    r.deleteCurrent();
    ASSERT_TRUE(r.commit());
    EXPECT_FALSE(c.writeField(u"iznos", 3));
    EXPECT_EQ(c.lastError().code, EngineError::Code::Conflict);
    ASSERT_TRUE(c.append());
    // An appended row has nothing stored to update, so it counts as no current row for this call,
    // although its values can be set and read.
    EXPECT_FALSE(c.writeField(u"iznos", 3));
    EXPECT_EQ(c.lastError().code, EngineError::Code::NoCurrentRow);
    c.revert();
    c.goTop();
    EXPECT_FALSE(c.writeField(u"nema", 3));
    EXPECT_EQ(c.lastError().code, EngineError::Code::UnknownField);

    // inside a transaction that rolls back, the write goes with it
    ASSERT_TRUE(session().begin());
    ASSERT_TRUE(c.writeField(u"iznos", 4));
    // The rollback has to restore both the value and the version in the buffer. With the version
    // of the undone write left in place, the write after it would be refused.
    ASSERT_TRUE(session().rollback());
    EXPECT_EQ(storedRow(0), "zadnja/7.50");
    EXPECT_EQ(c.value(u"iznos").number(), *platform::Decimal::parse(QStringLiteral("7.5")));
    ASSERT_TRUE(c.writeField(u"iznos", 5)) << "the version came back with the buffer";
    EXPECT_EQ(storedRow(0), "zadnja/5.00");
}

TEST_F(EngineTest, AScanHandsTheRowsAWalkVisitsInOrderAcrossPagesWithoutMovingTheCursor)
{
    Cursor& c = open(QStringLiteral("hdr"));
    QList<std::tuple<QString, QString, QString>> rows;
    for (int i = 0; i < 2500; ++i)
        rows.append({QStringLiteral("B%1").arg((i * 7) % 2500, 4, 10, QChar(u'0')), QStringLiteral("N%1").arg(i),
                     QStringLiteral("%1.50").arg(i)});
    seed(c, rows);
    const int iznos = c.def().fieldIndex(u"iznos"), naziv = c.def().fieldIndex(u"naziv");
    // With the default of -1 the size never equals stopAfter and the scan runs to the end. With 3
    // the function returns false on the third row; the scan still returns true, because being
    // ended by its function is not a failure.
    auto scanned = [](Cursor& cur, int stopAfter = -1) {
        QStringList out;
        EXPECT_TRUE(cur.scan([&](const RowView& r) {
            out << r.value(u"broj").text().trimmed();
            return out.size() != stopAfter;
        }));
        return out;
    };

    // stored order, then a descending key order with a filter narrowed in SQL and tested
    EXPECT_EQ(scanned(c), walk(c));
    ASSERT_TRUE(c.setOrder(QStringLiteral("broj"), true));
    // The two halves differ on purpose. 250 names end in 7, but the SQL part keeps amounts below
    // 2000, that is i up to 1999, which leaves 200 rows.
    RowFilter f = where([](const RowView& r) { return r.value(u"naziv").text().trimmed().endsWith(u'7'); });
    f.sql = std::make_shared<SqlCondition>(
        SqlCondition::compare(SqlCondition::Op::Lt, iznos, [] { return Value(Decimal(2000)); }));
    c.setFilter(f);
    // B1589 belongs to i = 227, since 227 * 7 = 1589, and its name ends in 7, so it passes the
    // filter. It lies inside the order, so a scan that started at the current row would miss rows.
    ASSERT_TRUE(c.seek(QStringLiteral("B1589")));
    const QStringList expected = walk(c);
    ASSERT_EQ(expected.size(), 200);
    // The walk left the cursor at EOF, so it is put back on a row before the scan is asked to
    // leave it there.
    ASSERT_TRUE(c.seek(QStringLiteral("B1589")));
    EXPECT_EQ(scanned(c), expected);
    EXPECT_EQ(text(c, u"broj"), QStringLiteral("B1589")) << "the cursor stays where it was";
    EXPECT_EQ(scanned(c, 3), expected.mid(0, 3)) << "the function ends it";

    // some fields read: the others show their empty values
    c.clearFilter();
    ASSERT_TRUE(c.setReadFields({naziv}));
    int unread = 0;
    ASSERT_TRUE(c.scan([&](const RowView& r) {
        // The smallest amount stored is 0.50, so a zero can only mean that the field was not read.
        // The name must be there at the same time, which shows that the row itself was.
        unread += r.value(iznos).number().isZero() && r.value(u"aktivan").logical() == false &&
                  !r.value(u"naziv").text().trimmed().isEmpty();
        return true;
    }));
    EXPECT_EQ(unread, 2500);
    ASSERT_TRUE(c.setReadFields({}));

    // the function may read the same table the same way meanwhile
    ASSERT_TRUE(session().use(QStringLiteral("hdr"), QStringLiteral("drugi")));
    Cursor& other = *session().cursor(u"drugi");
    ASSERT_TRUE(other.setOrder(QStringLiteral("broj"), true));
    int outer = 0, inner = 0;
    // The inner scans read the same table in the same order while the outer one is under way. Each
    // stops at 1500 rows, two of them make 3000, and the outer scan must still hand over its 2500.
    ASSERT_TRUE(c.scan([&](const RowView&) {
        if (outer++ < 2) {
            int n = 0;
            EXPECT_TRUE(other.scan([&](const RowView&) { return ++n < 1500; }));
            inner += n;
        }
        return true;
    }));
    EXPECT_EQ(outer, 2500);
    EXPECT_EQ(inner, 3000);

    // pending changes would not be seen: refused
    ASSERT_TRUE(c.seek(QStringLiteral("B0007")));
    ASSERT_TRUE(c.setValue(naziv, QStringLiteral("nova")));
    bool called = false;
    // The assignment returns true and records the call in one step, so the flag shows that the
    // refusal came before the first row was handed over.
    EXPECT_FALSE(c.scan([&](const RowView&) { return called = true; }));
    EXPECT_EQ(c.lastError().code, EngineError::Code::BadValue);
    EXPECT_FALSE(called);
}

TEST_F(EngineTest, TextsThatRepeatFromRowToRowReadAsEachRowStoresThem)
{
    // texts that repeat (one a prefix of another, blank, full width, stored with
    // trailing blanks), then a long run of texts that never repeat, then repeats again
    const QStringList cycle = {QString(), QStringLiteral("A"), QStringLiteral("AB"), QStringLiteral("A B"),
                               QStringLiteral("Čvor"), QStringLiteral("A  "), QString(30, u'x'), QStringLiteral("AB"),
                               QStringLiteral("b"), QStringLiteral("Ab")};
    QList<std::tuple<QString, QString, QString>> rows;
    QStringList expected;
    for (int i = 0; i < 1200; ++i) {
        // Stepping by 7 through ten texts visits each of them once in ten rows with neighbours
        // that differ: positions 0, 7, 4, 1 and so on. Rows 300 to 899 carry 600 different texts,
        // after which the repeating ones return.
        const QString naziv = i >= 300 && i < 900 ? QStringLiteral("N%1").arg(i) : cycle[(i * 7) % cycle.size()];
        rows.append({QStringLiteral("B%1").arg(i, 4, 10, QChar(u'0')), naziv, QStringLiteral("1.00")});
        QString stored = naziv;
        // Trailing blanks do not survive as such: "A  " and "A" both read back as A filled up to
        // the width of 30. The text of thirty x has no filling at all.
        while (stored.endsWith(u' '))
            stored.chop(1);
        expected << stored.leftJustified(30, u' ');
    }
    Cursor& c = open(QStringLiteral("hdr"));
    seed(c, rows);

    QStringList scanned, walked;
    // Scanning and walking are separate ways of reading, so both are compared with the same
    // expected texts.
    ASSERT_TRUE(c.scan([&](const RowView& r) {
        scanned << r.value(u"naziv").text();
        return true;
    }));
    for (c.goTop(); !c.eof(); c.skip())
        walked << c.value(u"naziv").text();
    EXPECT_EQ(scanned, expected);
    EXPECT_EQ(walked, expected);
}

TEST_F(EngineTest, ReadFieldsHoldOnlyThoseAndTheOrderKeysAndRefuseChanges)
{
    Cursor& c = open(QStringLiteral("hdr"));
    QList<std::tuple<QString, QString, QString>> rows;
    for (int i = 0; i < 700; ++i)
        rows.append({QStringLiteral("B%1").arg(699 - i, 4, 10, QChar(u'0')), QStringLiteral("N%1").arg(i),
                     QStringLiteral("%1.25").arg(i)});
    seed(c, rows);
    const int naziv = c.def().fieldIndex(u"naziv"), iznos = c.def().fieldIndex(u"iznos");

    ASSERT_TRUE(session().use(QStringLiteral("hdr"), QStringLiteral("citac")));
    Cursor& only = *session().cursor(u"citac");
    only.setBufferMode(5);
    // The fields are chosen before the order is set, so setting the order has to add its key to
    // what is read. Paging needs the key of the last row to ask for the next page.
    ASSERT_TRUE(only.setReadFields({naziv}));
    ASSERT_TRUE(only.setOrder(QStringLiteral("broj")));
    // across pages in key order: the field asked for and the order's key as stored, the rest empty
    int n = 0;
    for (only.goTop(); !only.eof(); only.skip(), ++n) {
        // Keys fall as records rise, so the n-th key belongs to record i = 699 - n, and its name
        // must say so.
        ASSERT_EQ(text(only, u"broj"), QStringLiteral("B%1").arg(n, 4, 10, QChar(u'0')));
        ASSERT_EQ(text(only, u"naziv"), QStringLiteral("N%1").arg(699 - n));
        ASSERT_TRUE(only.value(iznos).number().isZero());
        ASSERT_EQ(only.value(u"aktivan").logical(), false) << "not even the default";
    }
    EXPECT_EQ(n, 700);
    EXPECT_EQ(walkBack(only).size(), 700);

    // a filter narrowed in SQL by a field not read, decided by one that is
    RowFilter f = where([](const RowView& row) { return row.value(u"naziv").text().startsWith(u"N1"); });
    f.sql = std::make_shared<SqlCondition>(
        SqlCondition::compare(SqlCondition::Op::Lt, iznos, [] { return Value(Decimal(200)); }));
    // The SQL half tests iznos in the database, where it can be used although the cursor reads it
    // as empty. The same test in the predicate would see zero in each row.
    only.setFilter(f);
    EXPECT_EQ(only.count(), 111); // N1, N10-N19, N100-N199
    only.clearFilter();

    // every change is refused and nothing is written
    ASSERT_TRUE(only.seek(QStringLiteral("B0005")));
    const QString before = text(only, u"naziv");
    EXPECT_FALSE(only.setValue(naziv, QStringLiteral("nova")));
    EXPECT_EQ(only.lastError().code, EngineError::Code::BadValue);
    EXPECT_FALSE(only.writeField(naziv, QStringLiteral("nova")));
    EXPECT_FALSE(only.deleteCurrent());
    // An empty filter would match each row, so the 0 shows that the call was refused and not that
    // nothing matched. The count through c below confirms that all 700 rows are still stored.
    EXPECT_EQ(only.deleteWhere({}), 0);
    EXPECT_FALSE(only.append());
    EXPECT_FALSE(only.zap());
    EXPECT_FALSE(only.hasPendingChanges());
    EXPECT_EQ(text(only, u"naziv"), before);
    EXPECT_EQ(c.count(), 700);

    // every field again
    ASSERT_TRUE(only.setReadFields({}));
    ASSERT_TRUE(only.seek(QStringLiteral("B0005")));
    EXPECT_EQ(only.value(iznos).number(), *Decimal::parse(QStringLiteral("694.25")));
    EXPECT_TRUE(only.value(u"aktivan").logical());
    ASSERT_TRUE(only.setValue(naziv, QStringLiteral("nova")));

    // not while changes are pending, nor with a field the table lacks
    EXPECT_FALSE(only.setReadFields({naziv}));
    EXPECT_EQ(only.lastError().code, EngineError::Code::BadValue);
    ASSERT_TRUE(only.revert());
    // One index outside the table refuses the whole list, the valid one included.
    EXPECT_FALSE(only.setReadFields({naziv, 99}));
    EXPECT_EQ(only.lastError().code, EngineError::Code::UnknownField);
}
