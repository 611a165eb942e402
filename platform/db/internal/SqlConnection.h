#pragma once
// One connection to SQLite or PostgreSQL through Qt's SQL drivers, with a cache of
// prepared statements. Every statement is parameterised; names in SQL text come
// from the catalogue only.

#include "platform/db/EngineError.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <memory>

namespace platform {

class SqlConnection {
public:
    SqlConnection(const QString& connectionName, bool postgres);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    bool isPostgres() const { return pg_; }
    QSqlDatabase& db() { return db_; }

    // Runs a statement with bound parameters; the query stays readable until the
    // next call with the same text. nullptr and error on a fault.
    QSqlQuery* run(const QString& sql, const QVariantList& params, EngineError* error);
    // Statements without parameters that are not worth caching (DDL, transaction control).
    bool direct(const QString& sql, EngineError* error);

    bool begin(EngineError* error);
    bool commit(EngineError* error);
    bool rollback(EngineError* error);
    bool savepoint(int level, EngineError* error);
    bool release(int level, EngineError* error);
    bool rollbackTo(int level, EngineError* error);
    bool inTransaction() const { return inTx_; }

    static QString quote(const QString& identifier) { return u'"' + identifier + u'"'; }
    EngineError errorFrom(const QSqlError& e) const;

private:
    QString name_;
    bool pg_;
    bool inTx_ = false;
    QSqlDatabase db_;
    QHash<QString, std::shared_ptr<QSqlQuery>> cache_;
};

} // namespace platform
