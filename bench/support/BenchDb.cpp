/*
 * Builds a configuration that carries the process id, so that parallel runs do not share a file or
 * schema, then opens it for the lifetime of one object. A failed open is logged and leaves db()
 * null, which callers test before use.
 */
#include "bench/support/BenchDb.h"

#include "bench/support/BenchLog.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <cstdio>
#include <unistd.h>

using platform::ConnectionConfig;

namespace bench {

ConnectionConfig BenchDb::sqlite(const QString& prefix)
{
    ConnectionConfig cfg;
    cfg.sqliteFile = QDir::temp().filePath(QStringLiteral("%1_%2.db").arg(prefix).arg(getpid()));
    return cfg;
}

ConnectionConfig BenchDb::postgres()
{
    ConnectionConfig cfg = ConnectionConfig::fromEnvironment(QDir::tempPath());
    if (cfg.isPostgres())
        cfg.pgSchema = QStringLiteral("bench_%1").arg(getpid());
    else
        std::fprintf(stderr, "no PostgreSQL server: set PGHOST/PGDATABASE (scripts/bench does)\n");
    return cfg;
}

BenchDb::BenchDb(const ConnectionConfig& cfg, const QStringList& tablesJson) : cfg_(cfg)
{
    platform::EngineError e;
    db_ = platform::Database::open(cfg_, testsupport::catalogWith(tablesJson), &e);
    if (!db_)
        BenchLog::failed("database did not open", e);
}

BenchDb::~BenchDb()
{
    // The database closes first, since destroy removes the file or schema it was using.
    db_.reset();
    platform::Database::destroy(cfg_);
}

} // namespace bench
