// The scope-bound transaction: a guard that goes uncommitted rolls back, nested
// guards are savepoints.

#include "tests/platform/EngineFixture.h"

#include "platform/db/TransactionGuard.h"

using namespace platform;
using namespace enginetest;

namespace {

// Holds a second database handle next to the fixture's own session, so that a test can tell what
// its session believes from what is really committed.
class TransactionGuardTest : public EngineTest {
protected:
    // Rows of a table as another workstation sees them.
    qint64 stored(const QString& table)
    {
        // Opened at the first call and kept for the rest of the test; later calls reuse the same
        // session and cursor.
        if (!other_) {
            other_ = tdb.openAnother();
            reader_ = std::make_unique<DataSession>(*other_);
        }
        if (!reader_->isOpen(table))
            reader_->use(table, table);
        Cursor* c = reader_->cursor(table);
        // The cursor lives on between calls, so it has to read again or it could count the rows of
        // an earlier call.
        c->refresh();
        return c->count();
    }
    // A failed ASSERT leaves only this helper, not the test that called it; the test then runs on
    // without the row.
    void addRow(Cursor& c, const QString& broj)
    {
        ASSERT_TRUE(c.append());
        ASSERT_TRUE(c.setValue(u"broj", broj));
    }

    // The order matters: members are destroyed from the last to the first, so the reader session
    // goes before the database it was built on.
    std::unique_ptr<Database> other_;
    std::unique_ptr<DataSession> reader_;
};

TEST_F(TransactionGuardTest, LeavingTheScopeUncommittedRollsBack)
{
    Cursor& h = open(QStringLiteral("hdr"));
    addRow(h, QStringLiteral("A1"));
    {
        TransactionGuard tx(session());
        ASSERT_TRUE(tx.begun());
        EXPECT_EQ(session().transactionLevel(), 1);
        // The cursor's commit writes inside the guard's transaction and empties the buffer, but
        // nothing is final until the guard commits. Leaving the scope takes the write back and
        // returns the row to the buffer.
        ASSERT_TRUE(h.commit());
        EXPECT_FALSE(h.hasPendingChanges());
    }
    EXPECT_EQ(session().transactionLevel(), 0);
    EXPECT_EQ(h.pendingCount(), 1) << "the row is pending again";
    EXPECT_EQ(stored(QStringLiteral("hdr")), 0);

    {
        TransactionGuard tx(session());
        // No new append is needed: this saves the same row A1 that the rollback above made pending
        // again.
        ASSERT_TRUE(h.commit());
        EXPECT_TRUE(tx.commit());
        EXPECT_FALSE(tx.commit()) << "once";
    }
    EXPECT_EQ(session().transactionLevel(), 0);
    EXPECT_FALSE(h.hasPendingChanges());
    EXPECT_EQ(stored(QStringLiteral("hdr")), 1);
}

TEST_F(TransactionGuardTest, NestedGuardsAreSavepoints)
{
    Cursor& h = open(QStringLiteral("hdr"));
    Cursor& s = open(QStringLiteral("stavka"));
    addRow(h, QStringLiteral("H1"));
    ASSERT_TRUE(s.append());
    {
        TransactionGuard outer(session());
        ASSERT_TRUE(h.commit());
        {
            TransactionGuard inner(session());
            EXPECT_EQ(session().transactionLevel(), 2);
            ASSERT_TRUE(s.commit());
            // An explicit rollback ends the inner level at once, so the level goes from 2 to 1
            // here and not at the brace. The guard's destructor must then leave the outer level
            // alone, or the header written before it would be lost.
            inner.rollback();
            EXPECT_EQ(session().transactionLevel(), 1);
        }
        EXPECT_EQ(s.pendingCount(), 1) << "only the inner level's write is undone";
        EXPECT_FALSE(h.hasPendingChanges());
        {
            // The item undone above is still in the buffer, and a second savepoint under the same
            // outer guard saves it.
            TransactionGuard inner(session());
            ASSERT_TRUE(s.commit());
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_TRUE(outer.commit());
    }
    EXPECT_EQ(stored(QStringLiteral("hdr")), 1);
    EXPECT_EQ(stored(QStringLiteral("stavka")), 1);

    // an outer level that goes uncommitted takes the committed inner one with it
    addRow(h, QStringLiteral("H2"));
    {
        // The inner guard is declared last and so destroyed first, which keeps the levels properly
        // nested. H2 returns to the buffer, and the stored count stays at 1, the H1 of the first
        // part.
        TransactionGuard outer(session());
        TransactionGuard inner(session());
        ASSERT_TRUE(h.commit());
        EXPECT_TRUE(inner.commit());
    }
    EXPECT_EQ(h.pendingCount(), 1);
    EXPECT_EQ(stored(QStringLiteral("hdr")), 1);
}

} // namespace
