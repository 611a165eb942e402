#pragma once
// A data session: its open aliases, the selected alias, its session settings and
// its transactions. Sessions are cheap; they share the process's connection to the
// database and take a connection of their own only while a transaction runs, so
// the writes of one session's transaction never mix with another's.

#include "platform/db/Cursor.h"
#include "platform/db/SessionSettings.h"

#include <QHash>
#include <memory>
#include <vector>

namespace platform {

class Database;
class SqlConnection;
struct TransactionLevel;

class DataSession {
public:
    explicit DataSession(Database& db, const SessionSettings& settings = SessionSettings::setBlock());
    ~DataSession();                 // closes every alias and discards what is pending
    DataSession(const DataSession&) = delete;
    DataSession& operator=(const DataSession&) = delete;

    Database& database() const { return db_; }
    SessionSettings& settings() { return settings_; }
    const SessionSettings& settings() const { return settings_; }

    // Opens a table shared under an alias ("data!looktmpl" or "looktmpl"); the
    // selection is left unchanged. False (and lastError) when the table is unknown or
    // the alias is taken.
    bool use(const QString& table, const QString& alias);
    // Creates an in-memory cursor with the given fields under an alias (replacing an
    // in-memory cursor of that alias) and selects it.
    bool createCursor(const QString& alias, const QList<FieldDef>& fields);
    // Closes an alias; pending changes are discarded.
    bool close(const QString& alias);
    void closeAll();

    Cursor* cursor(QStringView alias) const;        // nullptr when not open; case ignored
    bool isOpen(QStringView alias) const { return cursor(alias) != nullptr; }
    QStringList aliases() const;                    // in the order opened

    Cursor* selected() const;
    QString selectedAlias() const;
    bool select(QStringView alias);
    void selectNone();

    // Transactions nest (savepoints). A rollback at any level undoes that level's
    // writes and brings back every buffer to what it was when the level began, so
    // every edit is pending again.
    bool begin();
    bool commitTransaction();
    bool rollback();
    int transactionLevel() const;

    const EngineError& lastError() const { return error_; }

    // --- engine internals -------------------------------------------------------
    SqlConnection& connection();    // the transaction's connection, or the shared one
    void setError(const EngineError& e) { error_ = e; }
    // Called by cursors before they change their buffers inside a transaction.
    void rememberCursorState(Cursor* c);
    bool inTransaction() const { return !levels_.empty(); }

private:
    Database& db_;
    SessionSettings settings_;
    std::vector<std::unique_ptr<Cursor>> cursors_;
    Cursor* selected_ = nullptr;
    std::vector<std::unique_ptr<TransactionLevel>> levels_;
    SqlConnection* txConnection_ = nullptr;
    EngineError error_;
};

} // namespace platform
