#pragma once
// One connection to SQLite or PostgreSQL through Qt's SQL drivers, with a cache of
// prepared statements (on SQLite, pages of rows are also read through SQLite's own
// library on the driver's handle: rows()). Every statement is parameterised; names
// in SQL text come from the catalogue only.
//
// A lost connection (the server restarted, the file became unreadable) is noticed
// from the error; the next operation opens the connection again, a few times with a
// pause and then not again for a while, so that nothing loops. A read, or the BEGIN
// of a transaction, that finds the connection lost is run once more on the new one;
// a write is never repeated: the transaction that held it fails and its edits stay
// pending. Errors reach the caller as Croatian messages without SQL or values; their
// technical text goes to EngineLog.

#include "platform/db/EngineError.h"
#include "platform/db/internal/NativeRows.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <memory>
#include <unordered_map>

namespace platform {

class SqlConnection {
public:
    SqlConnection(const QString& connectionName, bool postgres);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    bool isPostgres() const { return pg_; }
    QSqlDatabase& db() { return db_; }

    // Opens the connection and runs the set-up statements; they run again after every
    // reopen. A connection opened so may be reopened when it is lost; `file` (SQLite)
    // must exist then: a reopen never creates a database.
    bool open(const QStringList& setup, const QString& file, EngineError* error);
    // Shared by the connections of one database: once set, nothing more is written.
    void setDamageFlag(std::shared_ptr<std::atomic<bool>> flag) { damaged_ = std::move(flag); }
    bool isLost() const { return lost_; }

    // Runs a statement with bound parameters; the query stays readable until the
    // next call with the same text. nullptr and error on a fault.
    QSqlQuery* run(const QString& sql, const QVariantList& params, EngineError* error);
    // SQLite: runs a read as run() does, stepped through SQLite's own library (see
    // NativeRows); the rows stay readable until the next call with the same text.
    // nullptr and error on a fault; nullptr without an error on PostgreSQL.
    NativeRows* rows(const QString& sql, const QVariantList& params, EngineError* error);
    bool rowsComplete(const NativeRows& rows, const QString& sql, EngineError* error);
    // Takes the statement of the text out of the cache while its rows are read with other
    // statements run meanwhile (a run of the same text then prepares another); give it
    // back with restore(), which keeps it for the next run unless the connection was
    // opened again since or the text has another.
    struct Held {
        std::shared_ptr<QSqlQuery> query;
        int opens = 0;
    };
    Held take(const QString& sql);
    void restore(const QString& sql, Held held);
    // Statements without parameters that are not worth caching (DDL, transaction control).
    bool direct(const QString& sql, EngineError* error);
    // After reading the rows of a query: false (and the error) when the reading stopped
    // on a fault (a damaged page, a lost connection) rather than at the last row.
    bool rowsComplete(const QSqlQuery& q, const QString& sql, EngineError* error);

    bool begin(EngineError* error);
    bool commit(EngineError* error);
    bool rollback(EngineError* error);
    bool savepoint(int level, EngineError* error);
    bool release(int level, EngineError* error);
    bool rollbackTo(int level, EngineError* error);
    bool inTransaction() const { return inTx_; }

    // SQLite: the query planner's statistics of the tables this connection searched,
    // gathered again where they are missing or out of date (a few hundred rows of each
    // index); a lock held elsewhere is not waited for. Then readStatistics() on the
    // other connections of the file lets their planners use them.
    void gatherStatistics();
    void readStatistics();

    // Statements run on this connection so far.
    quint64 statementsRun() const { return statements_; }

    static QString quote(const QString& identifier) { return u'"' + identifier + u'"'; }
    // The clerk's message for a fault of the driver; the technical text is logged.
    EngineError errorFrom(const QSqlError& e, const QString& sql = QString());

    // The messages of a lost connection and of a damaged database.
    static EngineError lostError(bool postgres);
    static EngineError damagedError();

private:
    enum class Fault { None, Other, Lost };
    bool execute(QSqlQuery& q, const QString& sql, bool prepared, EngineError* error);
    void failed(const QSqlError& e, const QString& sql, EngineError* error);
    Fault classify(const QSqlError& e);
    bool reconnect(EngineError* error);
    bool ready(const QString& sql, EngineError* error);
    bool mayRetry(const QString& sql) const;
    // `attempt` (its answer empty when it fails, the fault told) once the connection is
    // ready, and once more where the first try of a statement that may be retried
    // found the connection lost.
    template <class Attempt>
    auto retried(const QString& sql, EngineError* error, Attempt attempt) -> decltype(attempt());
    QSqlError nativeError(const NativeRows& rows) const;
    QVariant bound(const QVariant& p) const;

    QString name_;
    bool pg_;
    bool inTx_ = false;
    quint64 statements_ = 0;
    QSqlDatabase db_;
    QHash<QString, std::shared_ptr<QSqlQuery>> cache_;
    std::unordered_map<QString, std::unique_ptr<NativeRows>> native_;
    int opens_ = 0;                 // the cache is dropped on each (re)open
    QStringList setup_;
    QString file_;
    bool reopens_ = false;
    bool lost_ = false;
    QElapsedTimer lastTry_;  // the last round of reopening that failed
    std::shared_ptr<std::atomic<bool>> damaged_;
};

} // namespace platform
