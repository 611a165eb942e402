// Several workstations on one database: separate processes of this test binary.

#include "tests/platform/EngineFixture.h"

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <csignal>

using namespace platform;
using namespace enginetest;

namespace {

// Opens the parent's database from the configuration text passed on the command line, with the
// same two tables. On failure it prints the reason and returns null, which the workers turn into
// exit code 2.
std::unique_ptr<Database> openWorker(const QString& configText)
{
    EngineError e;
    auto db = Database::open(testsupport::TestDatabase::configFromText(configText),
                             testsupport::catalogWith({QString::fromUtf8(HeaderJson), QString::fromUtf8(ItemJson)}), &e);
    if (!db)
        fprintf(stderr, "worker: %s\n", qPrintable(e.message));
    return db;
}

// A worker's own session on the header table, table-buffered.
struct WorkerHeader {
    // When the database does not open, c stays null; a worker must test it before use.
    explicit WorkerHeader(const QString& config) : db(openWorker(config))
    {
        if (!db)
            return;
        s = std::make_unique<DataSession>(*db);
        s->use(QStringLiteral("hdr"), QStringLiteral("hdr"));
        c = s->cursor(u"hdr");
        c->setBufferMode(5);
    }
    // The session refers to the database and the cursor comes from the session, so the members
    // stand in this order and are destroyed in the reverse one.
    std::unique_ptr<Database> db;
    std::unique_ptr<DataSession> s;
    Cursor* c = nullptr;
};

// args: config, record number, new name
int staleUpdate(const QStringList& a)
{
    // The exit code tells the parent which step failed: 2 for opening, 3 for finding the record or
    // setting the name, 4 for a refused commit.
    WorkerHeader w(a.value(0));
    if (!w.c)
        return 2;
    Cursor& c = *w.c;
    if (!c.goRecord(a.value(1).toLongLong()) || !c.setValue(u"naziv", a.value(2)))
        return 3;
    return c.commit() ? 0 : 4;
}

// args: config, rows, tag: appends rows, committing every ten
int appender(const QStringList& a)
{
    WorkerHeader w(a.value(0));
    if (!w.c)
        return 2;
    Cursor& c = *w.c;
    int n = a.value(1).toInt();
    for (int i = 0; i < n; ++i) {
        c.append();
        c.setValue(u"broj", a.value(2));
        c.setValue(u"kolicina", Decimal(i));
        // The second condition saves a last incomplete group: 25 rows are committed after i = 9,
        // 19 and 24.
        if (i % 10 == 9 || i == n - 1) {
            int tries = 0;
            // A failed commit keeps the rows in the buffer, so trying again needs no new append.
            // Only Busy is worth repeating, as eight writers compete for the database; the 51st
            // Busy in a row, or any other error, ends the worker with code 5.
            while (!c.commit()) {
                if (c.lastError().code != EngineError::Code::Busy || ++tries > 50) {
                    fprintf(stderr, "appender: %s\n", qPrintable(c.lastError().message));
                    return 5;
                }
            }
        }
    }
    return 0;
}

// args: config: writes headers with 50 items each, one transaction per header, until killed
int writerLoop(const QStringList& a)
{
    auto db = openWorker(a.value(0));
    if (!db)
        return 2;
    DataSession s(*db);
    s.use(QStringLiteral("hdr"), QStringLiteral("hdr"));
    s.use(QStringLiteral("stavka"), QStringLiteral("stavka"));
    Cursor& h = *s.cursor(u"hdr");
    Cursor& it = *s.cursor(u"stavka");
    h.setBufferMode(5);
    it.setBufferMode(5);
    for (int round = 0;; ++round) {
        h.append();
        h.setValue(u"kolicina", Decimal(50));
        // The key is there as soon as the row is appended, before anything is saved, so the items
        // can be linked to their header while both are still in the buffers.
        QString key = h.value(u"uq_id").text();
        for (int i = 1; i <= 50; ++i) {
            it.append();
            it.setValue(u"id_parent", key);
            it.setValue(u"rbr", Decimal(i));
        }
        // Header and items go into one transaction, so a kill at any moment should leave both or
        // neither. The chain stops at the first failure, and the comma expression then rolls back
        // and yields false.
        bool ok = s.begin() && h.commit() && it.commit();
        ok = ok ? s.commitTransaction() : (s.rollback(), false);
        if (!ok) {
            // A rollback leaves the rows pending; without the revert the next round would commit
            // them along with its own.
            h.revert();
            it.revert();
        }
        printf("%d\n", round);
        // Output to a pipe is not flushed line by line, and the parent waits for the first line
        // before it starts its timer.
        fflush(stdout);
    }
}

// Runs as the binary initialises its globals, in the parent and in each worker process alike, so
// the names are known before a test or a worker needs them. They must match the names given to
// start().
const bool registered = [] {
    testsupport::registerWorker(QStringLiteral("stale-update"), staleUpdate);
    testsupport::registerWorker(QStringLiteral("appender"), appender);
    testsupport::registerWorker(QStringLiteral("writer-loop"), writerLoop);
    return true;
}();

class WorkstationTest : public EngineTest {
protected:
    // Puts the configuration text before the caller's arguments, so a worker finds it at index 0
    // and its own arguments from index 1. The worker's error output is passed on to the test's
    // own.
    std::unique_ptr<QProcess> start(const QString& worker, const QStringList& args)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(testsupport::selfExecutable(), QStringList{QStringLiteral("--worker"), worker, tdb.configText()} + args);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
    // A worker that crashed gives -1, which none of the workers returns by itself.
    int finish(QProcess& p)
    {
        EXPECT_TRUE(p.waitForFinished(120000));
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // Every header has its 50 items and every item its header.
    void expectWholeDocuments()
    {
        // Counts the items by parent key first and then walks the headers, so the check goes both
        // ways: a header short of items and items without a header each fail.
        auto db = tdb.openAnother();
        DataSession s(*db);
        ASSERT_TRUE(s.use(QStringLiteral("hdr"), QStringLiteral("hdr")));
        ASSERT_TRUE(s.use(QStringLiteral("stavka"), QStringLiteral("stavka")));
        QHash<QString, int> items;
        Cursor& it = *s.cursor(u"stavka");
        for (it.goTop(); !it.eof(); it.skip())
            ++items[it.value(u"id_parent").text()];
        QSet<QString> headers;
        Cursor& h = *s.cursor(u"hdr");
        for (h.goTop(); !h.eof(); h.skip()) {
            QString key = h.value(u"uq_id").text();
            headers.insert(key);
            // value() gives 0 for a header without items and does not insert the key, so the loop
            // below sees only keys that came from items.
            EXPECT_EQ(items.value(key), 50) << "header " << key.toStdString() << " without all its items";
        }
        for (auto k = items.keyBegin(); k != items.keyEnd(); ++k)
            EXPECT_TRUE(headers.contains(*k)) << "items without a header";
    }

    // The database is kept from round to round, so each check also covers the documents of the
    // earlier rounds.
    void killMidCommit(int rounds)
    {
        for (int r = 0; r < rounds; ++r) {
            auto p = start(QStringLiteral("writer-loop"), {});
            ASSERT_TRUE(p->waitForReadyRead(30000)) << "the writer never committed";
            QElapsedTimer t;
            t.start();
            // A random pause of 5 to 119 ms, as the upper bound is exclusive, makes the kill land
            // at a different point of the writer's loop each time.
            int wait = QRandomGenerator::global()->bounded(5, 120);
            // Waiting by reading keeps the pipe drained; a writer blocked on a full pipe would not
            // be in the middle of its work when killed.
            while (t.elapsed() < wait)
                p->waitForReadyRead(5);
            ::kill(pid_t(p->processId()), SIGKILL);
            // The process must be gone before the tables are read, or the check could run beside a
            // writer that is still alive.
            p->waitForFinished(10000);
            p->readAllStandardOutput();
            expectWholeDocuments();
        }
    }
};

TEST_F(WorkstationTest, StaleCommitOfAnotherProcessFailsAndKeepsEdits)
{
    // Two rows are edited here, but the other process changes only the first. The commit must fail
    // as a whole: both edits stay pending, and the second row, which nobody else touched, is not
    // written either.
    Cursor& c = open(QStringLiteral("hdr"));
    seed(c, {{"A", "prva", "1"}, {"B", "druga", "2"}});
    c.goTop();
    qint64 rec = c.recno();
    ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("moja")));
    c.skip();
    ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("moja druga")));

    auto p = start(QStringLiteral("stale-update"), {QString::number(rec), QStringLiteral("s druge stanice")});
    ASSERT_EQ(finish(*p), 0);

    EXPECT_FALSE(c.commit());
    EXPECT_EQ(c.lastError().code, EngineError::Code::Conflict);
    EXPECT_EQ(c.pendingCount(), 2);
    ASSERT_TRUE(c.goRecord(rec));
    EXPECT_EQ(text(c, u"naziv"), QStringLiteral("moja")) << "the edit stays in the buffer";
    // The old value is still the one read before the edit, not the name the other process has
    // stored since.
    EXPECT_EQ(c.oldValue(c.def().fieldIndex(u"naziv")).text().trimmed(), QStringLiteral("prva"));

    auto db = tdb.openAnother();
    DataSession s(*db);
    s.use(QStringLiteral("hdr"), QStringLiteral("hdr"));
    Cursor& r = *s.cursor(u"hdr");
    ASSERT_TRUE(r.goRecord(rec));
    EXPECT_EQ(text(r, u"naziv"), QStringLiteral("s druge stanice"));
    r.skip();
    EXPECT_EQ(text(r, u"naziv"), QStringLiteral("druga")) << "nothing of the failed commit was written";
}

TEST_F(WorkstationTest, EightProcessesAppendWithoutLossOrDuplicateKeys)
{
    open(QStringLiteral("hdr")); // the schema exists before the workers start
    std::vector<std::unique_ptr<QProcess>> ps;
    // All eight are started before the first is waited for, so that their commits overlap.
    for (int i = 0; i < 8; ++i)
        ps.push_back(start(QStringLiteral("appender"), {QStringLiteral("500"), QStringLiteral("W%1").arg(i)}));
    for (auto& p : ps)
        EXPECT_EQ(finish(*p), 0);

    auto db = tdb.openAnother();
    DataSession s(*db);
    s.use(QStringLiteral("hdr"), QStringLiteral("hdr"));
    Cursor& c = *s.cursor(u"hdr");
    QSet<QString> keys;
    QHash<QString, int> perWorker;
    for (c.goTop(); !c.eof(); c.skip()) {
        keys.insert(c.value(u"uq_id").text());
        ++perWorker[text(c, u"broj")];
    }
    // 8 workers with 500 rows each make 4000. A lost row would lower both numbers, a repeated key
    // only the number of distinct keys.
    EXPECT_EQ(keys.size(), 4000);
    EXPECT_EQ(c.count(), 4000);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(perWorker.value(QStringLiteral("W%1").arg(i)), 500);
}

TEST_F(WorkstationTest, KilledCommitNeverLeavesAHeaderWithoutItems)
{
    open(QStringLiteral("hdr"));
    killMidCommit(3);
}

// The long form: scripts/test soak.
TEST_F(WorkstationTest, SoakKilledCommits)
{
    if (qEnvironmentVariableIsEmpty("SPED_SOAK"))
        GTEST_SKIP() << "set SPED_SOAK=1 (scripts/test soak)";
    open(QStringLiteral("hdr"));
    // A value above 1 is the number of rounds, so 200 runs 200; 1, or a text that is not a number,
    // gives 60.
    killMidCommit(qEnvironmentVariableIntValue("SPED_SOAK") > 1 ? qEnvironmentVariableIntValue("SPED_SOAK") : 60);
}

} // namespace
