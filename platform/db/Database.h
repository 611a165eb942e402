#pragma once
// The process's connection to the database "data": an SQLite file (default) or a
// PostgreSQL database named by libpq's environment (PGSERVICE, or PGHOST,
// PGDATABASE and the rest). It brings the schema up to date on open, keeps the
// catalogue read from the database, hands out row keys (uq_id) and lends
// connections to the transactions of data sessions.

#include "platform/db/Catalog.h"
#include "platform/db/EngineError.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QObject;
class QThread;

namespace platform {

class SqlConnection;
class QuickCheck;
class TableSql;

struct ConnectionConfig {
    enum class Backend { SQLite, PostgreSQL };
    Backend backend = Backend::SQLite;
    QString sqliteFile;              // Backend::SQLite
    QString pgSchema;                // PostgreSQL: schema to work in (empty: public)
    QString pgOptions;               // PostgreSQL: extra connect options
    // SQLite: a file up to this size is checked (quick check) before open() returns;
    // a larger one on a thread of its own, so that the program need not wait.
    qint64 checkInBackgroundAbove = qint64(32) << 20;

    // SQLite file "data/data.db" under workingDir, or PostgreSQL when the environment
    // names a server (PGSERVICE, PGHOST or PGDATABASE).
    static ConnectionConfig fromEnvironment(const QString& workingDir);
    bool isPostgres() const { return backend == Backend::PostgreSQL; }
};

class Database {
public:
    ~Database();
    // Opens (creating an SQLite file when missing), brings the schema of `catalog`
    // into the database and reads the catalogue back. nullptr and error on a fault;
    // an SQLite file found damaged (Code::Damaged) is never written to.
    static std::unique_ptr<Database> open(const ConnectionConfig& cfg, const Catalog& catalog,
                                          EngineError* error);
    // As open(), with the schema of the table files of a folder (Catalog::loadFolder).
    // A database brought up to date from these very files is opened without reading
    // them or running any schema statement; a fault in the files is told as
    // EngineError::Code::BadValue.
    static std::unique_ptr<Database> openFolder(const ConnectionConfig& cfg, const QString& tablesFolder,
                                                EngineError* error);
    // Removes a database made for a test run: the SQLite files, or the PostgreSQL schema.
    static bool destroy(const ConnectionConfig& cfg);

    const ConnectionConfig& config() const { return cfg_; }
    bool isPostgres() const { return cfg_.isPostgres(); }

    // Table definition as stored in the database's catalogue; name may be "data!x".
    std::shared_ptr<const TableDef> table(QStringView name) const;
    QStringList tableNames() const;
    // Caption, comment, default, type, width or decimals of a field, read from the
    // database ("CAPTION", "COMMENT", "DEFAULT", "TYPE", "WIDTH", "DECIMALS"), or of
    // the table when field is empty ("CAPTION"). Empty value when unknown.
    Value fieldProperty(QStringView table, QStringView field, QStringView property);
    // The captions of every field of a table, read from the database in one go (field
    // name -> caption); empty when the table is unknown.
    QHash<QString, QString> fieldCaptions(QStringView table);

    // The id of this database, the first characters of every uq_id.
    QString dbcId() const { return dbcId_; }
    // A new ten-character uq_id, unique across workstations. `via` is the connection
    // of the caller's session (its transaction's connection while one runs).
    QString newId(SqlConnection& via);
    // Keys are handed out from blocks; a block taken inside a transaction that was
    // rolled back is claimed again, and blocks are refilled before transactions.
    void reclaimIds();
    void prepareIds();
    // SQLite: the query planner's statistics follow the tables as they grow in a long
    // session, gathered again after every so many rows written (outside transactions).
    static constexpr qint64 StatisticsEveryRows = 1000;
    void noteWritten(qint64 rows) { written_ += rows; }
    void refreshStatistics();

    QString schemaFingerprint() const { return fingerprint_; }

    // Damage: found by the quick check or by an operation; from then on every write
    // is refused. The notice gets the clerk's message once, in the database's thread
    // (the one that opened it or was given it; a check in the background reports
    // through the event loop).
    bool isDamaged() const { return *damaged_; }
    void setDamageNotice(std::function<void(const QString& message)> notice);
    static QString damagedMessage(const QString& file);
    // Whether the check of a large file still runs.
    bool checking() const;

    // Hands the connections to another thread: a database opened in a thread of its
    // own is then used in the one given (never in two at once).
    void moveToThread(QThread* thread);

    // --- engine internals -------------------------------------------------------
    // The SQL texts of a table of the catalogue, made once.
    const TableSql& tableSql(const std::shared_ptr<const TableDef>& def);
    SqlConnection& shared();
    SqlConnection& memory();         // in-memory cursors
    SqlConnection* borrow(EngineError* error = nullptr); // a connection for one transaction
    void giveBack(SqlConnection* c);
    static QString stripDatabase(QStringView name); // "data!x" -> "x"

private:
    Database();
    void startBackgroundCheck();
    void noticeDamage();
    // Connects; `source` (empty: none) names the files the catalogue comes from, and
    // `catalog` gives it when the database is not up to date with them.
    static std::unique_ptr<Database> openWith(const ConnectionConfig& cfg, const QString& source,
                                              const std::function<std::optional<Catalog>(EngineError*)>& catalog,
                                              EngineError* error);
    QString readInfo(const QString& key, bool* ok);
    bool migrate(const Catalog& catalog, EngineError* error);
    bool loadCatalog(EngineError* error);
    std::unique_ptr<SqlConnection> connect(EngineError* error);

    ConnectionConfig cfg_;
    std::unique_ptr<SqlConnection> shared_;
    std::unique_ptr<SqlConnection> memory_;
    std::vector<std::unique_ptr<SqlConnection>> pool_;
    std::vector<SqlConnection*> free_;
    Catalog catalog_;
    QHash<QString, std::shared_ptr<TableSql>> sql_;
    QString dbcId_;
    QString fingerprint_;
    qint64 idNext_ = 0;
    qint64 idEnd_ = 0;
    int connectionSerial_ = 0;
    qint64 written_ = 0;          // rows written to tables
    qint64 statisticsAt_ = StatisticsEveryRows;
    // Set once the database is known to be damaged; every connection refuses writes then.
    std::shared_ptr<std::atomic<bool>> damaged_ = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<QuickCheck> check_;
    std::thread checker_;
    std::atomic<bool> checking_{false};
    std::unique_ptr<QObject> notifier_;   // lives in the opening thread
    std::function<void(const QString&)> notice_;
    bool noticed_ = false;
};

} // namespace platform
