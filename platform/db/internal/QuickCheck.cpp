/*
 * Opens a database file read-only on a connection of its own and lets SQLite's quick check judge
 * it, while cancel() may stop it from another thread. The mutex covers cancelled_ and db_ but not
 * the check itself, so cancel() need not wait for the check to end.
 */
#include "platform/db/internal/QuickCheck.h"

#include <QStringList>
#include <sqlite3.h>

namespace platform {

namespace {

// Damage is what the check reports, or SQLite's words for a file that is no database.
bool damageCode(int rc)
{
    // An extended code carries the primary one in its low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace

QuickCheck::Result QuickCheck::run(const QString& file)
{
    Result r;
    sqlite3* db = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (cancelled_)
            return r;
        const QByteArray path = file.toUtf8();
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            r.detail = QString::fromUtf8(db ? sqlite3_errmsg(db) : "sqlite3_open_v2");
            // A failed open can still leave a handle that has to be closed.
            sqlite3_close(db);
            return r;
        }
        sqlite3_busy_timeout(db, 20000);
        db_ = db;
    }
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(20)", -1, &st, nullptr);
    QStringList lines;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Cleared and closed under the lock, so that cancel() cannot interrupt a connection that
        // is already gone.
        db_ = nullptr;
        sqlite3_close(db);
        if (cancelled_)
            return r;
    }
    if (rc == SQLITE_DONE) {
        r.outcome = lines == QStringList{QStringLiteral("ok")} ? Outcome::Sound : Outcome::Damaged;
        r.detail = lines.join(u'\n');
    } else {
        r.outcome = damageCode(rc) ? Outcome::Damaged : Outcome::NotRun;
        r.detail = error;
    }
    return r;
}

void QuickCheck::cancel()
{
    std::lock_guard<std::mutex> guard(lock_);
    cancelled_ = true;
    if (db_)
        sqlite3_interrupt(db_);
}

} // namespace platform
