#pragma once
// A database of its own for a benchmark run, removed at the end: an SQLite file in
// the temporary folder, or a schema of its own on the PostgreSQL server.

#include "platform/db/Database.h"

#include <QStringList>
#include <memory>

namespace bench {

class BenchDb {
public:
    // The file "<prefix>_<pid>.db" in the temporary folder.
    static platform::ConnectionConfig sqlite(const QString& prefix);
    // The server libpq's environment names, schema "bench_<pid>"; not PostgreSQL
    // when the environment names no server (and that is said on stderr).
    static platform::ConnectionConfig postgres();

    // Opens the program's schema plus the given tables; db() is null when it failed.
    BenchDb(const platform::ConnectionConfig& cfg, const QStringList& tablesJson);
    ~BenchDb();
    BenchDb(const BenchDb&) = delete;
    BenchDb& operator=(const BenchDb&) = delete;

    platform::Database* db() const { return db_.get(); }
    const platform::ConnectionConfig& config() const { return cfg_; }

private:
    platform::ConnectionConfig cfg_;
    std::unique_ptr<platform::Database> db_;
};

} // namespace bench
