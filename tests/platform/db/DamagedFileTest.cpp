// An SQLite file with 512 random bytes in its middle: found by the quick check when
// it opens (a small file) or soon after (a large one, checked in the background), and
// never written to once it is known to be damaged.

#include "tests/platform/EngineFixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <sqlite3.h>

using namespace platform;

namespace {

class DamagedFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (testsupport::usingPostgres())
            GTEST_SKIP() << "an SQLite file";
        cfg.sqliteFile = dir.filePath(QStringLiteral("data.db"));
        catalog = testsupport::catalogWith({QString::fromUtf8(enginetest::HeaderJson)});
        EngineError e;
        auto db = Database::open(cfg, catalog, &e);
        ASSERT_TRUE(db) << e.message.toStdString();
        DataSession s(*db);
        ASSERT_TRUE(s.use(QStringLiteral("hdr"), QStringLiteral("hdr")));
        Cursor& c = *s.cursor(u"hdr");
        c.setBufferMode(5);
        for (int i = 0; i < 3000; ++i) {
            ASSERT_TRUE(c.append());
            ASSERT_TRUE(c.setValue(u"broj", QString::number(i)));
            ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("Partner broj %1 d.o.o.").arg(i)));
        }
        ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
    }

    // The first page of a table's tree (counted from 1).
    int rootPage(const char* table)
    {
        sqlite3* db = nullptr;
        int page = 0;
        if (sqlite3_open_v2(cfg.sqliteFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW)
                page = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return page;
    }

    // 512 random bytes at the start of a page (its header goes, as a quick check sees):
    // the middle one, the last (which holds rows of hdr), or the one given.
    void damage(bool lastPage = false, int page = 0)
    {
        ASSERT_EQ(QFile(cfg.sqliteFile + QStringLiteral("-wal")).size(), 0) << "all of it in the file";
        ASSERT_TRUE(testsupport::damagePage(cfg.sqliteFile, page > 0 ? page : (lastPage ? -1 : 0)));
    }

    QByteArray fingerprint()
    {
        QFile f(cfg.sqliteFile);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    QTemporaryDir dir;
    ConnectionConfig cfg;
    Catalog catalog;
};

} // namespace

TEST_F(DamagedFileTest, SmallFileIsRefusedWhenItOpens)
{
    damage();
    const QByteArray before = fingerprint();
    EngineError e;
    auto db = Database::open(cfg, catalog, &e);
    EXPECT_FALSE(db);
    EXPECT_EQ(e.code, EngineError::Code::Damaged);
    EXPECT_TRUE(e.message.contains(u"oštećena")) << e.message.toStdString();
    EXPECT_TRUE(e.message.contains(u"sigurnosne kopije")) << "and says what to do";
    EXPECT_EQ(fingerprint(), before) << "nothing written";
}

// A large file whose catalogue is damaged: the open, which reads it, fails before the
// check has a say; a catalogue read only in part would hide tables.
TEST_F(DamagedFileTest, DamagedCatalogueStopsTheOpen)
{
    damage(false, rootPage("sys_fields"));
    const QByteArray before = fingerprint();
    cfg.checkInBackgroundAbove = 0;
    EngineError e;
    auto db = Database::open(cfg, catalog, &e);
    EXPECT_FALSE(db);
    EXPECT_EQ(e.code, EngineError::Code::Damaged) << e.message.toStdString();
    EXPECT_TRUE(e.message.contains(u"oštećena")) << e.message.toStdString();
    EXPECT_EQ(fingerprint(), before) << "nothing written";
}

TEST_F(DamagedFileTest, LargeFileIsCheckedInTheBackgroundAndThenNeverWritten)
{
    damage(true);
    const QByteArray before = fingerprint();
    cfg.checkInBackgroundAbove = 0; // every file counts as large
    EngineError e;
    auto db = Database::open(cfg, catalog, &e);
    ASSERT_TRUE(db) << "the program need not wait: " << e.message.toStdString();
    QStringList notices;
    db->setDamageNotice([&](const QString& m) { notices << m; });
    QElapsedTimer t;
    t.start();
    while (notices.isEmpty() && t.elapsed() < 20000) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().contains(u"oštećena"));
    EXPECT_TRUE(db->isDamaged());

    DataSession s(*db);
    ASSERT_TRUE(s.use(QStringLiteral("hdr"), QStringLiteral("hdr"))) << s.lastError().message.toStdString();
    Cursor& c = *s.cursor(u"hdr");
    c.setBufferMode(5);
    ASSERT_TRUE(c.append());
    ASSERT_TRUE(c.setValue(u"broj", QStringLiteral("novi")));
    EXPECT_FALSE(c.commit());
    EXPECT_EQ(c.lastError().code, EngineError::Code::Damaged);
    EXPECT_EQ(c.pendingCount(), 1) << "the edit stays";
    EXPECT_FALSE(s.begin());
    db.reset();
    EXPECT_EQ(fingerprint(), before) << "nothing written";
}

// A walk that meets a damaged page of the table's rows stops there with the damage
// told, never as if the rows had ended.
TEST_F(DamagedFileTest, AWalkOverADamagedPageFailsAndSaysSo)
{
    // the last leaf of the table's tree: its root's right-most child
    const int root = rootPage("hdr");
    ASSERT_GT(root, 1);
    QFile f(cfg.sqliteFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(f.seek(qint64(root - 1) * 4096));
    const QByteArray head = f.read(12);
    f.close();
    ASSERT_EQ(head.size(), 12);
    ASSERT_EQ(quint8(head[0]), 0x05) << "an interior page of a table";
    const int leaf = int(quint8(head[8])) << 24 | int(quint8(head[9])) << 16 | int(quint8(head[10])) << 8 |
                     int(quint8(head[11]));
    damage(false, leaf);
    cfg.checkInBackgroundAbove = 0;
    EngineError e;
    auto db = Database::open(cfg, catalog, &e);
    ASSERT_TRUE(db) << e.message.toStdString();
    DataSession s(*db);
    ASSERT_TRUE(s.use(QStringLiteral("hdr"), QStringLiteral("hdr"))) << s.lastError().message.toStdString();
    Cursor& c = *s.cursor(u"hdr");
    int rows = 0;
    for (c.goTop(); !c.eof() && rows <= 3000; c.skip())
        ++rows;
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, 3000);
    EXPECT_EQ(c.lastError().code, EngineError::Code::Damaged) << c.lastError().message.toStdString();
    EXPECT_TRUE(c.lastError().message.contains(u"oštećena")) << c.lastError().message.toStdString();
    QElapsedTimer t;
    t.start();
    while (db->checking() && t.elapsed() < 20000)
        QThread::msleep(10);
}

TEST_F(DamagedFileTest, SoundFileOpensAndStaysWritable)
{
    for (qint64 limit : {qint64(32) << 20, qint64(0)}) {
        cfg.checkInBackgroundAbove = limit;
        EngineError e;
        auto db = Database::open(cfg, catalog, &e);
        ASSERT_TRUE(db) << e.message.toStdString();
        QElapsedTimer t;
        t.start();
        while (db->checking() && t.elapsed() < 20000)
            QThread::msleep(10);
        EXPECT_FALSE(db->isDamaged());
        DataSession s(*db);
        ASSERT_TRUE(s.use(QStringLiteral("hdr"), QStringLiteral("hdr")));
        Cursor& c = *s.cursor(u"hdr");
        ASSERT_TRUE(c.append());
        EXPECT_TRUE(c.commit()) << c.lastError().message.toStdString();
    }
}
