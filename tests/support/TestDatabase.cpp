/*
 * Gives a test a database nobody else uses and the means to reach it from other connections and
 * processes. The constructor picks a unique name, builds the catalog and opens the database; the
 * destructor drops it. configText() and configFromText() carry its location to a worker process,
 * which runWorkerIfAsked() starts by a name registered beforehand.
 */
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QUuid>
#include <gtest/gtest.h>
#include <unistd.h>

namespace testsupport {

using namespace platform;

bool usingPostgres()
{
    return ConnectionConfig::fromEnvironment(QDir::tempPath()).isPostgres();
}

Catalog catalogWith(const QStringList& extraTablesJson)
{
    QString err;
    Catalog cat = Catalog::loadFolder(QStringLiteral(":/data/tables"), &err);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    for (const auto& json : extraTablesJson) {
        auto t = Catalog::parseTable(json.toUtf8(), &err);
        EXPECT_TRUE(t) << err.toStdString();
        if (t)
            cat.add(t);
    }
    return cat;
}

TestDatabase::TestDatabase(const QStringList& extraTablesJson)
{
    static int serial = 0;
    // The process id separates test programs running in parallel, the serial separates databases
    // within one process, and the random part avoids leftovers of an earlier process with the same
    // id.
    QString tag = QStringLiteral("%1_%2_%3").arg(getpid()).arg(++serial).arg(QRandomGenerator::global()->bounded(1000000));
    cfg_ = ConnectionConfig::fromEnvironment(QDir::tempPath());
    if (cfg_.isPostgres())
        cfg_.pgSchema = QStringLiteral("t_") + tag;
    else
        cfg_.sqliteFile = QDir::temp().filePath(QStringLiteral("spedtest_%1.db").arg(tag));
    catalog_ = catalogWith(extraTablesJson);
    EngineError e;
    db_ = Database::open(cfg_, catalog_, &e);
    if (!db_)
        ADD_FAILURE() << "database did not open: " << e.message.toStdString();
}

TestDatabase::~TestDatabase()
{
    // Closes the connection before its schema or file is removed; as a member it would otherwise
    // outlive this body.
    db_.reset();
    Database::destroy(cfg_);
}

std::unique_ptr<Database> TestDatabase::openAnother() const
{
    EngineError e;
    auto d = Database::open(cfg_, catalog_, &e);
    if (!d)
        ADD_FAILURE() << "second connection failed: " << e.message.toStdString();
    return d;
}

QString TestDatabase::configText() const
{
    return cfg_.isPostgres() ? QStringLiteral("pg:") + cfg_.pgSchema : QStringLiteral("sqlite:") + cfg_.sqliteFile;
}

ConnectionConfig TestDatabase::configFromText(const QString& text)
{
    ConnectionConfig c;
    if (text.startsWith(u"pg:")) {
        c.backend = ConnectionConfig::Backend::PostgreSQL;
        c.pgSchema = text.mid(3);
    } else {
        // Text without "pg:" is taken as SQLite unchecked; 7 is the length of "sqlite:".
        c.sqliteFile = text.mid(7);
    }
    return c;
}

bool damagePage(const QString& file, int page)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray noise(512, '\0');
    QRandomGenerator gen(1403);
    for (char& b : noise)
        b = char(gen.bounded(256));
    // Page 3 starts at byte 8192. For 0, the division rounds down to a page start: 36864 bytes
    // give 18432, then 16384, page 5.
    const qint64 at = page > 0 ? qint64(page - 1) * 4096 : (page < 0 ? f.size() - 4096 : f.size() / 2 / 4096 * 4096);
    return f.seek(at) && f.write(noise) == noise.size();
}

namespace {
QHash<QString, WorkerFn>& workers()
{
    // Built on first use, so registering from a static initializer works in any order.
    static QHash<QString, WorkerFn> w;
    return w;
}
} // namespace

void registerWorker(const QString& name, WorkerFn fn)
{
    workers().insert(name, std::move(fn));
}

int runWorkerIfAsked(int argc, char** argv)
{
    if (argc < 3 || QString::fromLocal8Bit(argv[1]) != u"--worker")
        return -1;
    QStringList args;
    for (int i = 3; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    auto fn = workers().value(QString::fromLocal8Bit(argv[2]));
    if (!fn)
        return 97;
    // main() exits only on results of 0 or more; a negative one would run the tests.
    return fn(args);
}

QString selfExecutable()
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

} // namespace testsupport
