// Pages for views: read by keys both ways without moving the pointer, one query a
// page, with the session's pending changes in place; counts, distances and places
// exact where they are cheap; a move within the cursor's window keeps its rows.

#include "tests/platform/EngineFixture.h"

#include "platform/db/CursorPages.h"
#include "platform/db/internal/SqlConnection.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>

using namespace platform;
using namespace enginetest;

namespace {

class CursorPagesTest : public EngineTest {
protected:
    // hdr rows broj B0000 .. B(n-1), iznos rising with broj, appended out of order.
    Cursor& seeded(int n)
    {
        Cursor& c = open(QStringLiteral("hdr"));
        QList<std::tuple<QString, QString, QString>> rows;
        for (int i = 0; i < n; ++i) {
            const int k = int(qint64(i) * 7919 % n);
            rows.append({broj(k), QStringLiteral("red %1").arg(k), QStringLiteral("%1.50").arg(k)});
        }
        seed(c, rows);
        EXPECT_TRUE(c.setOrder(QStringLiteral("broj")));
        return c;
    }
    static QString broj(int k) { return QStringLiteral("B%1").arg(k, 4, 10, QLatin1Char('0')); }
    // "stavka" in the session, its changes kept until commit; nullptr when it cannot open.
    static Cursor* openStavka(DataSession& s)
    {
        if (!s.use(QStringLiteral("stavka"), QStringLiteral("stavka")))
            return nullptr;
        Cursor* c = s.cursor(u"stavka");
        c->setBufferMode(5);
        return c;
    }
    // "stavka" rows from..to-1 of three kinds (id_parent VRSTA0..2), pending in `c`.
    static void addKinds(Cursor& c, int from, int to)
    {
        for (int i = from; i < to; ++i) {
            ASSERT_TRUE(c.append());
            ASSERT_TRUE(c.setValue(u"id_parent", QStringLiteral("VRSTA%1").arg(i % 3)));
            ASSERT_TRUE(c.setValue(u"rbr", Value(i % 100)));
        }
    }
    // The rows of kind VRSTA1, narrowed in SQL.
    static RowFilter kindOne(const Cursor& c)
    {
        const int f = c.def().fieldIndex(u"id_parent");
        RowFilter kind;
        kind.test = [f](const RowView& r) { return r.value(f).text().trimmed() == u"VRSTA1"; };
        kind.sql = std::make_shared<SqlCondition>(
            SqlCondition::compare(SqlCondition::Op::Eq, f, [] { return Value(QStringLiteral("VRSTA1")); }));
        return kind;
    }
    // "stavka" is indexed by id_parent and rbr: without statistics a page of one kind's
    // rows in entry order reads all of them through that index and sorts them.
    static bool pageSorts(SqlConnection& conn)
    {
        EngineError e;
        QSqlQuery* q = conn.run(
            QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM \"stavka\" WHERE (\"id_parent\" = ?) AND \"_rid\" < ? "
                           "ORDER BY \"_rid\" DESC LIMIT 11"),
            {QStringLiteral("VRSTA1"), 2000}, &e);
        EXPECT_NE(q, nullptr) << e.message.toStdString();
        QStringList plan;
        while (q && q->next())
            plan << q->value(3).toString();
        if (q)
            q->finish();
        return plan.join(u';').contains(u"TEMP B-TREE");
    }
    static QStringList keys(const CursorPages::Page& p, const Cursor& c)
    {
        QStringList out;
        const int f = c.def().fieldIndex(u"broj");
        for (const auto& r : p.rows)
            out << r.values[f].text().trimmed();
        return out;
    }
    static QStringList range(int from, int to)
    {
        QStringList out;
        for (int k = from; k < to; ++k)
            out << broj(k);
        return out;
    }
    quint64 statements() { return tdb.db().shared().statementsRun(); }
};

TEST_F(CursorPagesTest, PagesBothWaysOneQueryEachWithoutMovingThePointer)
{
    Cursor& c = seeded(600);
    ASSERT_TRUE(c.goTop());
    ASSERT_TRUE(c.skip(3));
    const qint64 at = c.recno();
    CursorPages pages(c);

    const quint64 before = statements();
    CursorPages::Page a = pages.read(nullptr, 250);
    CursorPages::Page b = pages.read(&a.rows.back(), 250);
    CursorPages::Page e = pages.read(&b.rows.back(), 250);
    EXPECT_EQ(statements() - before, 3u);
    EXPECT_EQ(keys(a, c), range(0, 250));
    EXPECT_TRUE(a.atStart);
    EXPECT_FALSE(a.atEnd);
    EXPECT_EQ(keys(b, c), range(250, 500));
    EXPECT_EQ(keys(e, c), range(500, 600));
    EXPECT_TRUE(e.atEnd);

    CursorPages::Page back = pages.read(&e.rows.front(), 300, true);
    EXPECT_EQ(keys(back, c), range(200, 500));
    EXPECT_FALSE(back.atStart);
    CursorPages::Page bottom = pages.read(nullptr, 5, true);
    EXPECT_EQ(keys(bottom, c), range(595, 600));
    EXPECT_TRUE(bottom.atEnd);
    EXPECT_EQ(c.recno(), at) << "reading pages leaves the pointer";

    // A descending order pages the same way.
    ASSERT_TRUE(c.setOrder(QStringLiteral("iznosd")));
    CursorPages::Page d = pages.read(nullptr, 3);
    EXPECT_EQ(keys(d, c), (QStringList{broj(599), broj(598), broj(597)}));
    EXPECT_EQ(keys(pages.read(&d.rows.back(), 2), c), (QStringList{broj(596), broj(595)}));
}

TEST_F(CursorPagesTest, PendingChangesReadInTheirPlace)
{
    Cursor& c = seeded(60);
    ASSERT_TRUE(c.seek(broj(10)));
    ASSERT_TRUE(c.setValue(u"broj", broj(50) + QStringLiteral("x")));
    ASSERT_TRUE(c.seek(broj(20)));
    ASSERT_TRUE(c.deleteCurrent());
    ASSERT_TRUE(c.append());
    ASSERT_TRUE(c.setValue(u"broj", broj(15) + QStringLiteral("a")));
    CursorPages pages(c);

    QStringList expect = range(0, 60);
    expect.removeOne(broj(10));
    expect.removeOne(broj(20));
    expect.insert(expect.indexOf(broj(15)) + 1, broj(15) + QStringLiteral("a"));
    expect.insert(expect.indexOf(broj(50)) + 1, broj(50) + QStringLiteral("x"));
    QStringList forward, backward;
    for (CursorPages::Page p = pages.read(nullptr, 7);; p = pages.read(&p.rows.back(), 7)) {
        forward << keys(p, c);
        if (p.atEnd)
            break;
    }
    for (CursorPages::Page p = pages.read(nullptr, 9, true);; p = pages.read(&p.rows.front(), 9, true)) {
        backward = keys(p, c) + backward;
        if (p.atStart)
            break;
    }
    EXPECT_EQ(forward, expect);
    EXPECT_EQ(backward, expect);

    bool exact = false;
    EXPECT_EQ(pages.estimateCount(&exact), 60);
    EXPECT_TRUE(exact);
    CursorPages::Page p = pages.read(nullptr, 60);
    const auto at = [&](const QString& k) { return &p.rows[keys(p, c).indexOf(k)]; };
    EXPECT_EQ(pages.between(at(broj(0)), *at(broj(30)), 100), 28);   // less B0010 and B0020, plus B0015a
    EXPECT_EQ(pages.between(nullptr, *at(broj(50) + QStringLiteral("x")), 100), 50);
    EXPECT_EQ(pages.between(at(broj(0)), *at(broj(30)), 20), -1);
}

TEST_F(CursorPagesTest, CountsPlacesAndEstimates)
{
    Cursor& c = seeded(600);
    CursorPages pages(c);
    bool exact = false;
    EXPECT_EQ(pages.estimateCount(&exact), 600);
    EXPECT_TRUE(exact);

    EXPECT_EQ(keys(pages.readAt(250, 3), c), range(250, 253));
    EXPECT_EQ(keys(pages.readAt(598, 5), c), range(595, 600)) << "past the end: the last rows";
    // keys spread evenly: the estimate lands close
    const CursorPages::Page near = pages.readNear(0.5, 3);
    EXPECT_NEAR(keys(near, c).front().mid(1).toInt(), 300, 6);
    EXPECT_NEAR(pages.fractionOf(near.rows.front()), 0.5, 0.01);
    EXPECT_TRUE(pages.readNear(1.0, 4).atEnd);

    // A filter: counted by reading when few rows pass.
    const int f = c.def().fieldIndex(u"broj");
    RowFilter low;
    low.test = [f](const RowView& r) { return r.value(f).text() < QStringLiteral("B0300"); };
    low.sql = std::make_shared<SqlCondition>(SqlCondition::compare(SqlCondition::Op::Lt, f, [] { return Value(QStringLiteral("B0300")); }));
    c.setFilter(low);
    EXPECT_EQ(pages.estimateCount(&exact), 300);
    EXPECT_TRUE(exact);
    EXPECT_EQ(keys(pages.read(nullptr, 2, true), c), range(298, 300));
}

// A filter whose SQL keeps exactly the rows its predicate passes is counted, and its
// places found, by SQL; the answers are the predicate's, pending changes included.
TEST_F(CursorPagesTest, AFilterThatSqlDecidesIsCountedBySqlAsThePredicateWould)
{
    Cursor& c = open(QStringLiteral("hdr"));
    // "naziv" begins with "ZB " once padded: "ZB" itself, and "ZB" followed by blanks and more
    const char* names[] = {"ZB", "ZB X", "ZBR", "Z", "ZB  Y", "", "ZA", "ZB", "ZC", "ZB!"};
    QList<std::tuple<QString, QString, QString>> rows;
    for (int i = 0; i < 10; ++i)
        rows.append({broj(i), QString::fromLatin1(names[i]), QStringLiteral("1.00")});
    seed(c, rows);
    ASSERT_TRUE(c.setOrder(QStringLiteral("broj")));
    const int f = c.def().fieldIndex(u"naziv");
    int asked = 0;
    RowFilter zb;
    zb.test = [f, &asked](const RowView& r) {
        ++asked;
        return r.value(f).text().startsWith(u"ZB ");
    };
    zb.sql = std::make_shared<SqlCondition>(
        SqlCondition::compare(SqlCondition::Op::Prefix, f, [] { return Value(QStringLiteral("ZB ")); }));
    RowFilter walked = zb;
    zb.sqlExact = [] { return true; };

    CursorPages pages(c);
    bool exact = false;
    auto check = [&](const char* when, qint64 expected) {
        c.setFilter(walked);
        const qint64 byWalk = c.count();
        const CursorPages::Row last = pages.read(nullptr, 1, true).rows.front();
        const qint64 beforeLastByWalk = pages.between(nullptr, last, 100);
        c.setFilter(zb);
        asked = 0;
        const quint64 before = statements();
        EXPECT_EQ(c.count(), expected) << when;
        EXPECT_EQ(statements() - before, 1u) << when;
        EXPECT_LE(asked, 2 * c.pendingCount()) << when << ": a COUNT, the predicate asked of pending rows only";
        EXPECT_EQ(byWalk, expected) << when;
        EXPECT_EQ(pages.estimateCount(&exact), expected) << when;
        EXPECT_TRUE(exact) << when;
        EXPECT_EQ(pages.between(nullptr, last, 100), beforeLastByWalk) << when;
        EXPECT_EQ(pages.between(nullptr, last, 100), expected - 1) << when;
    };
    check("stored", 4); // ZB, ZB X, ZB  Y, ZB

    // pending: a row that passed no longer does, one that did not now does, one appended
    c.setFilter(RowFilter{});
    ASSERT_TRUE(c.goTop());
    ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("ZZ"))); // B0000 "ZB"
    ASSERT_TRUE(c.skip(2));
    ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("ZB"))); // B0002 "ZBR"
    ASSERT_TRUE(c.append());
    ASSERT_TRUE(c.setValue(u"broj", broj(10)));
    ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("ZB 1")));
    check("pending", 5);

    EXPECT_TRUE(c.revert());
}

// A list filtered by a kind and read in entry order: once a session has read it, the
// next one's pages scan the table backward from the bound instead of sorting every
// row of the kind.
TEST_F(CursorPagesTest, AFilteredListInEntryOrderIsPlannedFromStatisticsAfterASession)
{
    if (testsupport::usingPostgres())
        GTEST_SKIP() << "the server gathers its own statistics";
    {
        auto other = tdb.openAnother();
        DataSession s(*other);
        Cursor* opened = openStavka(s);
        ASSERT_NE(opened, nullptr);
        Cursor& c = *opened;
        addKinds(c, 0, 3000);
        ASSERT_TRUE(c.commit());
        c.setFilter(kindOne(c));
        ASSERT_EQ(CursorPages(c).read(nullptr, 10, true).rows.size(), 10);
    } // closed: the statistics are written

    auto next = tdb.openAnother();
    EXPECT_FALSE(pageSorts(next->shared()));
}

// The same within one long session: a thousand rows written after the list was read,
// its next pages are planned from statistics, on the connection that reads it and on
// those of transactions.
TEST_F(CursorPagesTest, AFilteredListInEntryOrderIsPlannedFromStatisticsOnceAThousandRowsAreWritten)
{
    if (testsupport::usingPostgres())
        GTEST_SKIP() << "the server gathers its own statistics";
    auto other = tdb.openAnother();
    DataSession s(*other);
    Cursor* opened = openStavka(s);
    ASSERT_NE(opened, nullptr);
    Cursor& c = *opened;
    // a transaction's connection searches the table too
    ASSERT_TRUE(s.begin());
    addKinds(c, 0, 30);
    ASSERT_TRUE(c.commit());
    EXPECT_TRUE(pageSorts(s.connection())) << "no statistics yet";
    ASSERT_TRUE(s.commitTransaction());
    c.setFilter(kindOne(c));
    ASSERT_EQ(CursorPages(c).read(nullptr, 10, true).rows.size(), 10);
    EXPECT_TRUE(pageSorts(other->shared()));

    addKinds(c, 30, 30 + int(Database::StatisticsEveryRows));
    ASSERT_TRUE(c.commit());
    EXPECT_FALSE(pageSorts(other->shared()));
    ASSERT_TRUE(s.begin());
    EXPECT_FALSE(pageSorts(s.connection())) << "read into the transaction's connection";
    ASSERT_TRUE(s.commitTransaction());
    EXPECT_EQ(c.count(), 343) << "every row of the kind still there";
}

TEST_F(CursorPagesTest, AMoveWithinTheWindowKeepsItsRowsAndAsCurrentPutsThePointerBack)
{
    Cursor& c = seeded(10);
    ASSERT_TRUE(c.goTop());
    ASSERT_TRUE(c.skip(5));
    const qint64 five = c.recno();
    ASSERT_TRUE(c.goTop());

    auto other = tdb.openAnother();
    DataSession s(*other);
    ASSERT_TRUE(s.use(QStringLiteral("hdr"), QStringLiteral("hdr")));
    Cursor& o = *s.cursor(u"hdr");
    ASSERT_TRUE(o.goRecord(five));
    ASSERT_TRUE(o.setValue(u"naziv", QStringLiteral("drugdje")));

    const quint64 before = statements();
    ASSERT_TRUE(c.goRecord(five));
    EXPECT_EQ(statements(), before) << "the window holds the row";
    EXPECT_EQ(text(c, u"naziv"), QStringLiteral("red 5"));
    ASSERT_TRUE(c.skip(-2));
    ASSERT_TRUE(c.goRecord(five));
    EXPECT_EQ(statements(), before);
    ASSERT_TRUE(c.goTop());
    ASSERT_TRUE(c.goRecord(five));
    EXPECT_EQ(text(c, u"naziv"), QStringLiteral("drugdje")) << "read again with the page";
    ASSERT_TRUE(o.setValue(u"naziv", QStringLiteral("opet drugdje")));
    ASSERT_TRUE(c.skip(1));
    ASSERT_TRUE(c.skip(-1));
    EXPECT_EQ(text(c, u"naziv"), QStringLiteral("drugdje"));
    ASSERT_TRUE(c.goRecord(c.recno()));
    EXPECT_EQ(text(c, u"naziv"), QStringLiteral("opet drugdje")) << "the current row asked for again";
    EXPECT_EQ(c.recno(), five);

    CursorPages pages(c);
    const CursorPages::Row last = pages.read(nullptr, 1, true).rows.front();
    QString seen;
    pages.asCurrent(last, [&] { seen = text(c, u"broj") + QString::number(c.recno() == last.recno); });
    EXPECT_EQ(seen, broj(9) + QStringLiteral("1"));
    EXPECT_EQ(c.recno(), five);
    EXPECT_FALSE(c.eof());
}

// A page read again over the rows a view holds is read by its keys alone while every
// stored row on it is held at the version stored, and is then what a whole read gives:
// rows written by this session (every kind of field), changed in its buffer or
// reverted, and rows changed or deleted on another workstation.
TEST_F(CursorPagesTest, RowsHeldAtTheirStoredVersionsAreReadByTheirKeysAlone)
{
    Cursor& c = seeded(30);
    ASSERT_TRUE(c.seek(broj(4)));
    ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("Čćž  ")));
    ASSERT_TRUE(c.setValue(u"iznos", *Decimal::parse(QStringLiteral("7.5"))));
    ASSERT_TRUE(c.setValue(u"datum", QDate(2024, 2, 29)));
    ASSERT_TRUE(c.setValue(u"aktivan", false));
    ASSERT_TRUE(c.setValue(u"kolicina", Value(7)));
    ASSERT_TRUE(c.setValue(u"vrijeme", QDateTime(QDate(2024, 3, 1), QTime(10, 11, 12, 345), Qt::LocalTime)));
    ASSERT_TRUE(c.setValue(u"napomena", QStringLiteral("bilješka \n")));
    ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();

    auto other = tdb.openAnother();
    DataSession s(*other);
    ASSERT_TRUE(s.use(QStringLiteral("hdr"), QStringLiteral("hdr")));
    Cursor& o = *s.cursor(u"hdr");
    o.setBufferMode(5);
    const auto elsewhere = [&](const QString& k, bool drop) {
        ASSERT_TRUE(o.seek(k, QStringLiteral("broj")));
        ASSERT_TRUE(drop ? o.deleteCurrent() : o.setValue(u"naziv", QStringLiteral("drugdje")));
        ASSERT_TRUE(o.commit()) << o.lastError().message.toStdString();
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        quint64 statements;   // 1: by the keys alone; 2: read again whole
    };
    const Case cases[] = {
        {"nothing changed, the row written by the session among them", [] {}, 1},
        {"changed on another workstation", [&] { elsewhere(broj(3), false); }, 2},
        {"changed in the buffer", [&] {
             ASSERT_TRUE(c.seek(broj(6)));
             ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("u međuspremniku")));
         }, 1},
        {"the buffer's change reverted", [&] { ASSERT_TRUE(c.revert()); }, 2},
        {"deleted on another workstation", [&] { elsewhere(broj(2), true); }, 2},
    };
    CursorPages pages(c);
    CursorPages::Page shown = pages.read(nullptr, 10);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CursorPages::Held held;
        for (const CursorPages::Row& r : shown.rows)
            held.insert(r.recno, r);
        k.change();
        const quint64 before = statements();
        shown = pages.read(nullptr, 10, false, &held);
        EXPECT_EQ(statements() - before, k.statements);
        const CursorPages::Page whole = pages.read(nullptr, 10);
        ASSERT_EQ(shown.rows.size(), whole.rows.size());
        for (qsizetype i = 0; i < whole.rows.size(); ++i) {
            EXPECT_EQ(shown.rows[i].recno, whole.rows[i].recno);
            EXPECT_EQ(shown.rows[i].version, whole.rows[i].version);
            for (qsizetype f = 0; f < whole.rows[i].values.size(); ++f)
                EXPECT_TRUE(shown.rows[i].values[f] == whole.rows[i].values[f])
                    << keys(whole, c)[i].toStdString() << " " << c.def().fields[f].name.toStdString();
        }
        EXPECT_EQ(shown.atEnd, whole.atEnd);
    }
    EXPECT_EQ(keys(shown, c), (QStringList{broj(0), broj(1), broj(3), broj(4), broj(5), broj(6), broj(7), broj(8),
                                           broj(9), broj(10)}));
}

} // namespace
