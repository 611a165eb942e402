// A connection lost under an open session: the PostgreSQL server stopped and started
// again (ctest's pg_server_restart, which may stop the shared test server), and an
// SQLite file whose every read and write fails for a while (a share that went away).
// The save meanwhile fails with one Croatian message and keeps its edits; once the
// database is back, the next operation reconnects and the same save goes through.

#include "platform/db/EngineLog.h"
#include "platform/db/internal/SqlConnection.h"
#include "tests/platform/EngineFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <sqlite3.h>

#include <atomic>

using namespace platform;

namespace {

// How long a failed round of reconnecting keeps the next operation from trying again.
constexpr int RestMs = 2100;

// ---- an SQLite file system that fails on demand ------------------------------------

std::atomic<bool> failing{false};

// SQLite knows the file only by a pointer to base, which real() casts back, so base must stay the
// first member. SQLite allocates szOsFile bytes per file, enough for this header and the default
// file system's own structure behind it.
struct FailingFile {
    sqlite3_file base;
    sqlite3_file* real; // the default file system's file, right after this header
};

// Set by FailingFileSystem before failingVfs is registered; the wrappers below forward to it.
sqlite3_vfs* realVfs = nullptr;

sqlite3_file* real(sqlite3_file* f)
{
    return reinterpret_cast<FailingFile*>(f)->real;
}

// Closing goes through even while failing is set, so that a lost connection can still give up its
// file.
int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o)
{
    // The flag is read on each call, so setting it also breaks files that are already open, and
    // clearing it heals them.
    return failing ? SQLITE_IOERR_READ : real(f)->pMethods->xRead(real(f), b, n, o);
}
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    return failing ? SQLITE_IOERR_WRITE : real(f)->pMethods->xWrite(real(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 s)
{
    return failing ? SQLITE_IOERR_TRUNCATE : real(f)->pMethods->xTruncate(real(f), s);
}
int xSync(sqlite3_file* f, int fl) { return failing ? SQLITE_IOERR_FSYNC : real(f)->pMethods->xSync(real(f), fl); }
int xFileSize(sqlite3_file* f, sqlite3_int64* s)
{
    return failing ? SQLITE_IOERR_FSTAT : real(f)->pMethods->xFileSize(real(f), s);
}
int xLock(sqlite3_file* f, int l) { return failing ? SQLITE_IOERR_LOCK : real(f)->pMethods->xLock(real(f), l); }
// Unlocking is never refused; otherwise a lock taken before the loss could outlast it and block
// the later save.
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r)
{
    return failing ? SQLITE_IOERR_CHECKRESERVEDLOCK : real(f)->pMethods->xCheckReservedLock(real(f), r);
}
int xFileControl(sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int pg, int sz, int ext, void volatile** p)
{
    return failing ? SQLITE_IOERR_SHMMAP : real(f)->pMethods->xShmMap(real(f), pg, sz, ext, p);
}
int xShmLock(sqlite3_file* f, int o, int n, int fl)
{
    // Only taking a shared-memory lock fails. A release carries SQLITE_SHM_UNLOCK instead and
    // passes through, for the same reason as in xUnlock.
    return failing && (fl & SQLITE_SHM_LOCK) ? SQLITE_IOERR_SHMLOCK : real(f)->pMethods->xShmLock(real(f), o, n, fl);
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p)
{
    // Memory-mapped pages are fetched here without xRead, so this path has to fail as well.
    return failing ? SQLITE_IOERR_READ : real(f)->pMethods->xFetch(real(f), o, n, p);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

// Version 3 tells SQLite that the shared-memory and fetch methods are present. They forward
// straight to the real file, whose method table must therefore have them too.
const sqlite3_io_methods failingMethods = {
    3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
    xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* ff = reinterpret_cast<FailingFile*>(f);
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until there is
    // a real file to close.
    ff->base.pMethods = nullptr;
    // New connections are refused too, so reconnecting cannot succeed while the loss lasts.
    if (failing)
        return SQLITE_CANTOPEN;
    // The real file's structure starts right behind the header, in the extra room that szOsFile
    // asked for.
    ff->real = reinterpret_cast<sqlite3_file*>(ff + 1);
    const int rc = realVfs->xOpen(realVfs, name, ff->real, flags, outFlags);
    if (rc == SQLITE_OK && ff->real->pMethods)
        ff->base.pMethods = &failingMethods;
    return rc;
}

// These forwards pass realVfs in place of the pointer they receive, since the default file
// system's functions expect their own structure. They ignore the failing flag: only opening and
// work on open files break.
int xDelete(sqlite3_vfs*, const char* n, int s) { return realVfs->xDelete(realVfs, n, s); }
int xAccess(sqlite3_vfs*, const char* n, int fl, int* r) { return realVfs->xAccess(realVfs, n, fl, r); }
int xFullPathname(sqlite3_vfs*, const char* n, int sz, char* out) { return realVfs->xFullPathname(realVfs, n, sz, out); }
void* xDlOpen(sqlite3_vfs*, const char* n) { return realVfs->xDlOpen(realVfs, n); }
void xDlError(sqlite3_vfs*, int n, char* m) { realVfs->xDlError(realVfs, n, m); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* s))(void) { return realVfs->xDlSym(realVfs, h, s); }
void xDlClose(sqlite3_vfs*, void* h) { realVfs->xDlClose(realVfs, h); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return realVfs->xRandomness(realVfs, n, out); }
int xSleep(sqlite3_vfs*, int us) { return realVfs->xSleep(realVfs, us); }
int xCurrentTime(sqlite3_vfs*, double* t) { return realVfs->xCurrentTime(realVfs, t); }
int xGetLastError(sqlite3_vfs*, int n, char* m) { return realVfs->xGetLastError(realVfs, n, m); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return realVfs->xCurrentTimeInt64(realVfs, t); }

// Version 2 covers the fields up to xCurrentTimeInt64; the three null pointers after it belong to
// version 3. The file size of 0 and the path length are placeholders until FailingFileSystem fills
// them in.
sqlite3_vfs failingVfs = {
    2, 0, 1024, nullptr, "failing", nullptr, xOpen, xDelete, xAccess, xFullPathname, xDlOpen, xDlError, xDlSym,
    xDlClose, xRandomness, xSleep, xCurrentTime, xGetLastError, xCurrentTimeInt64, nullptr, nullptr, nullptr,
};

// While it lives, every new SQLite connection goes through the failing file system.
struct FailingFileSystem {
    FailingFileSystem()
    {
        // Looked up before registering, as afterwards the default would be failingVfs itself and
        // the wrappers would call themselves without end.
        realVfs = sqlite3_vfs_find(nullptr);
        // Room for both structures: with a 16-byte header and a real size of 120, SQLite allocates
        // 136 bytes per file.
        failingVfs.szOsFile = int(sizeof(FailingFile)) + realVfs->szOsFile;
        failingVfs.mxPathname = realVfs->mxPathname;
        // The 1 makes it the default, so connections that name no file system use it.
        sqlite3_vfs_register(&failingVfs, 1);
    }
    ~FailingFileSystem()
    {
        failing = false;
        // Registering again only moves the default back. failingVfs stays registered under its
        // name, and being static it outlives the fixture.
        sqlite3_vfs_register(realVfs, 1);
    }
};

// ---- the PostgreSQL server of the test run ----------------------------------------

// Runs pg_ctl on the cluster scripts/test started, as its owner.
bool pgCtl(const QStringList& args)
{
    QString program = qEnvironmentVariable("SPED_PG_CTL");
    QStringList all = args;
    all << QStringLiteral("-D") << qEnvironmentVariable("SPED_PG_DATA");
    // With an owner set, the command becomes runuser -u owner -- pg_ctl ... -D data, because
    // pg_ctl refuses to run as root.
    if (const QString owner = qEnvironmentVariable("SPED_PG_OWNER"); !owner.isEmpty()) {
        all.prepend(program);
        all = QStringList{QStringLiteral("-u"), owner, QStringLiteral("--")} + all;
        program = QStringLiteral("runuser");
    }
    QProcess p;
    // The owner may have no access to the directory the tests run in.
    p.setWorkingDirectory(QStringLiteral("/"));
    p.start(program, all);
    // The 90 seconds exceed the 60 given to pg_ctl with -t, so its own timeout is reported first.
    // A program that cannot be started also ends up as false.
    return p.waitForFinished(90000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool stopServer()
{
    // Fast mode disconnects clients instead of waiting for them to leave, which matters as the
    // session under test stays open; -w returns only when the server is down.
    return pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                  QStringLiteral("-t"), QStringLiteral("60")});
}

bool startServer()
{
    // The server options are handed over again with -o, since a plain start does not take them
    // from the previous run.
    return pgCtl({QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                  QStringLiteral("-l"), qEnvironmentVariable("SPED_PG_LOG"), QStringLiteral("-o"),
                  qEnvironmentVariable("SPED_PG_OPTS")});
}

// ---- the session under test -------------------------------------------------------

class ConnectionLoss : public enginetest::EngineTest {
protected:
    // logDir exists before this body runs and is removed after the destructor's body, so the log
    // lets go of its file before the directory is deleted.
    ConnectionLoss() { EngineLog::setFile(logDir.filePath(QStringLiteral("baza.log"))); }
    ~ConnectionLoss() override { EngineLog::setFile(QString()); }

    // Rows A1..A3 stored, and A2 edited in a form's buffer; returns the cursor.
    Cursor& editedSession()
    {
        Cursor& c = open(QStringLiteral("hdr"));
        seed(c, {{"A1", "prvi", "1.00"}, {"A2", "drugi", "2.00"}, {"A3", "treci", "3.00"}});
        // seek looks its value up in the current order, so the order has to be set first.
        c.setOrder(QStringLiteral("broj"));
        EXPECT_TRUE(c.seek(QStringLiteral("A2")));
        EXPECT_TRUE(c.setValue(u"naziv", QStringLiteral("promijenjen")));
        return c;
    }
    // Saves the pending edits in one transaction, as the form set's save does.
    bool save(Cursor& c)
    {
        DataSession& s = c.session();
        // When begin fails there is no transaction to roll back, and the edits are still in the
        // buffer.
        if (!s.begin())
            return false;
        // commit writes the buffer inside the transaction, and the transaction is committed only
        // if that worked. A failure of either ends in the rollback below.
        if (c.commit() && s.commitTransaction())
            return true;
        s.rollback();
        return false;
    }
    // The names stored, read by another workstation.
    QStringList storedNames()
    {
        // A second connection sees only what was committed, so an edit still waiting in the first
        // session's buffer does not show up here.
        auto other = tdb.openAnother();
        DataSession s(*other);
        s.use(QStringLiteral("hdr"), QStringLiteral("hdr"));
        Cursor& c = *s.cursor(u"hdr");
        c.setOrder(QStringLiteral("broj"));
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip())
            out << text(c, u"naziv");
        return out;
    }
    void expectCleanFailure(Cursor& c, const char* start)
    {
        // A failed begin or commitTransaction leaves its error in the session, a failed commit in
        // the cursor, so the session is asked first and the cursor otherwise.
        const EngineError& e = c.session().lastError().ok() ? c.lastError() : c.session().lastError();
        EXPECT_EQ(e.code, EngineError::Code::Disconnected);
        EXPECT_TRUE(e.message.startsWith(QString::fromUtf8(start))) << e.message.toStdString();
        // Fragments of the database libraries' own English messages, which must not reach the user
        // in either letter case.
        for (const char* english : {"server", "connection", "closed", "terminating", "disk I/O"})
            EXPECT_FALSE(e.message.contains(QString::fromLatin1(english), Qt::CaseInsensitive)) << e.message.toStdString();
        EXPECT_EQ(c.pendingCount(), 1) << "the edit stays in the buffer";
        // The cursor must also still stand on A2, as the value is read from the current row.
        EXPECT_EQ(text(c, u"naziv"), QStringLiteral("promijenjen"));
    }
    QString logText()
    {
        QFile f(logDir.filePath(QStringLiteral("baza.log")));
        // Opened afresh on each call, so it includes lines logged since the last one; a file that
        // cannot be opened reads as empty.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir logDir;
};

// Wraps the file system so that it can be a base class. Bases are built in the order listed and
// destroyed in reverse, while a member of the fixture would be built only after tdb.
struct WithFailingFileSystem {
    FailingFileSystem fs;
};

// The file system comes first, so that the database's connections go through it.
class SqliteFileLoss : private WithFailingFileSystem, public ConnectionLoss {};

} // namespace

TEST_F(SqliteFileLoss, SaveWhileTheFileIsUnreadableKeepsTheEditsAndSucceedsLater)
{
    if (testsupport::usingPostgres())
        GTEST_SKIP() << "an SQLite file";
    Cursor& c = editedSession();
    // Set only now, because the rows and the pending edit need a working file.
    failing = true;
    EXPECT_FALSE(save(c));
    expectCleanFailure(c, "Veza s datotekom baze prekinuta");
    // Comes after expectCleanFailure, which reads the error the save left behind.
    EXPECT_FALSE(c.goTop()) << "reading fails too, without a crash";
    failing = false;
    EXPECT_TRUE(logText().contains(u"veza je prekinuta")) << logText().toStdString();

    // A save inside the rest period could be turned away without a new attempt to connect.
    QThread::msleep(RestMs); // the clerk tries again a moment later
    EXPECT_TRUE(save(c)) << c.session().lastError().message.toStdString() << c.lastError().message.toStdString();
    EXPECT_EQ(c.pendingCount(), 0);
    // Only A2 has changed, and the name is read through another connection, so the edit reached
    // the file.
    EXPECT_EQ(storedNames(), (QStringList{"prvi", "promijenjen", "treci"}));
    // the open alias reads again
    EXPECT_TRUE(c.goTop());
    EXPECT_EQ(walk(c), (QStringList{"A1", "A2", "A3"}));
    EXPECT_TRUE(logText().contains(u"ponovo uspostavljena"));
}

TEST_F(ConnectionLoss, ServerStoppedAndStartedUnderAnOpenSession)
{
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "a PostgreSQL server";
    if (qEnvironmentVariableIsEmpty("SPED_PG_RESTART") || qEnvironmentVariableIsEmpty("SPED_PG_CTL"))
        GTEST_SKIP() << "runs only as ctest's pg_server_restart, alone: it stops the shared server";
    Cursor& c = editedSession();
    ASSERT_TRUE(stopServer());
    // Results are kept and checked after the restart: a fatal check between stop and start would
    // leave the shared server down.
    const bool savedWhileDown = save(c);
    // A copy, not a reference, since the goTop below may replace the stored error.
    const EngineError whileDown = c.session().lastError().ok() ? c.lastError() : c.session().lastError();
    const bool readWhileDown = c.goTop();
    ASSERT_TRUE(startServer()) << "the server must come back for the other tests";
    EXPECT_FALSE(savedWhileDown);
    EXPECT_FALSE(readWhileDown);
    EXPECT_EQ(whileDown.code, EngineError::Code::Disconnected);
    EXPECT_TRUE(whileDown.message.startsWith(QStringLiteral("Veza s poslužiteljem baze prekinuta")))
        << whileDown.message.toStdString();
    EXPECT_EQ(c.pendingCount(), 1);

    QThread::msleep(RestMs);
    EXPECT_TRUE(save(c)) << c.session().lastError().message.toStdString() << c.lastError().message.toStdString();
    EXPECT_EQ(storedNames(), (QStringList{"prvi", "promijenjen", "treci"}));
    EXPECT_EQ(walk(c), (QStringList{"A1", "A2", "A3"}));

    // restarted while idle: the next save notices it and reconnects on its own
    ASSERT_TRUE(c.seek(QStringLiteral("A3")));
    ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("treci opet")));
    // Nothing touches the database between stop and start, so no round of reconnecting has failed
    // and the save needs no rest before it.
    ASSERT_TRUE(stopServer());
    ASSERT_TRUE(startServer());
    EXPECT_TRUE(save(c)) << c.session().lastError().message.toStdString() << c.lastError().message.toStdString();
    EXPECT_EQ(storedNames(), (QStringList{"prvi", "promijenjen", "treci opet"}));
    EXPECT_TRUE(logText().contains(u"ponovo uspostavljena"));
}

// Any other fault of the database: the clerk reads Croatian without SQL or values, the
// log has the database's own text and the statement.
TEST_F(ConnectionLoss, OtherFaultsReachTheClerkInCroatianAndTheLogInFull)
{
    Cursor& c = open(QStringLiteral("hdr"));
    seed(c, {{"A1", "tajni naziv", "1.00"}});
    EngineError dropped;
    // Drops the table behind the open cursor, so that the next read fails while the connection
    // itself stays up.
    ASSERT_TRUE(tdb.db().shared().direct(QStringLiteral("DROP TABLE \"hdr\""), &dropped)) << dropped.message.toStdString();
    EXPECT_FALSE(c.goTop());
    const EngineError& e = c.lastError();
    // The code must differ from Disconnected, as reconnecting would not bring the table back.
    EXPECT_EQ(e.code, EngineError::Code::Database);
    EXPECT_TRUE(e.message.startsWith(QStringLiteral("Baza podataka odbila je radnju"))) << e.message.toStdString();
    // SQL, the table's name, a stored value, and the words SQLite ("table") and PostgreSQL
    // ("relation") use for a missing table.
    for (const char* word : {"SELECT", "hdr", "tajni", "table", "relation"})
        EXPECT_FALSE(e.message.contains(QString::fromLatin1(word), Qt::CaseInsensitive)) << e.message.toStdString();
    const QString log = logText();
    // What is kept from the user must be in the log: the statement and the table it named.
    EXPECT_TRUE(log.contains(u"SELECT")) << log.toStdString();
    EXPECT_TRUE(log.contains(u"hdr")) << log.toStdString();
}
