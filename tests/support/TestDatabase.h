#pragma once
// A fresh database for one test, on the backend the environment names: an SQLite
// file in the temporary folder, or a schema of its own on the PostgreSQL server
// that PGHOST/PGDATABASE name. Removed when the test ends.

#include "platform/db/DataSession.h"
#include "platform/db/Database.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace testsupport {

bool usingPostgres();
// The program's schema (data/tables) plus the given table descriptions (JSON).
platform::Catalog catalogWith(const QStringList& extraTablesJson);

class TestDatabase {
public:
    explicit TestDatabase(const QStringList& extraTablesJson = {});
    ~TestDatabase();

    platform::Database& db() { return *db_; }
    const platform::ConnectionConfig& config() const { return cfg_; }
    const platform::Catalog& catalog() const { return catalog_; }
    // Another workstation's connection to the same database.
    std::unique_ptr<platform::Database> openAnother() const;
    // The config as text for a worker process, and back.
    QString configText() const;
    static platform::ConnectionConfig configFromText(const QString& text);

private:
    platform::ConnectionConfig cfg_;
    platform::Catalog catalog_;
    std::unique_ptr<platform::Database> db_;
};

// Damages an SQLite file: 512 random bytes (always the same ones) at the start of a
// 4096-byte page, counted from 1, or of the middle page (0) or the last (-1).
// False when the file cannot be written.
bool damagePage(const QString& file, int page);

// Worker processes: a test binary started with "--worker NAME ARGS..." runs the
// registered function instead of the tests.
using WorkerFn = std::function<int(const QStringList& args)>;
void registerWorker(const QString& name, WorkerFn fn);
// Called from main(); returns -1 when argv asks for no worker.
int runWorkerIfAsked(int argc, char** argv);
QString selfExecutable();

} // namespace testsupport
