/*
 * Runs SQL for one named Qt connection and turns driver faults into messages for the caller. Calls
 * such as run(), rows() and direct() go through retried(), which asks ready() whether the
 * connection may be used, makes the attempt, and repeats it once when a read or BEGIN found the
 * connection gone. Their faults meet in failed(), where classify() tells a lost connection from
 * other faults; lost_ then makes the next operation outside a transaction reopen through
 * reconnect(). Prepared statements are kept by their text in cache_ and native_, both emptied on a
 * reopen. open() must succeed first, since only then is reopening allowed.
 */
#include "platform/db/internal/SqlConnection.h"

#include "platform/db/EngineLog.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <sqlite3.h>

namespace platform {

namespace {

// Rounds of reopening: the attempts, the pause before each further one, and how
// long a failed round keeps the next operation from trying again.
constexpr int ReopenAttempts = 3;
constexpr int ReopenPauseMs = 200;
constexpr int ReopenRestMs = 2000;

// Only a space ends the word, so a keyword must be followed by one to be recognised by writes()
// and mayRetry(). A text without a space, such as COMMIT, is returned whole.
QString firstWord(const QString& sql)
{
    const QString t = sql.trimmed();
    const qsizetype end = t.indexOf(u' ');
    return (end < 0 ? t : t.left(end)).toUpper();
}

// Statements that change the database (or begin doing so).
bool writes(const QString& sql)
{
    // BEGIN is listed so that a transaction on a damaged database is refused at its start, before
    // any edit is made in it.
    static const QStringList words{QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                   QStringLiteral("CREATE"), QStringLiteral("ALTER"),  QStringLiteral("DROP"),
                                   QStringLiteral("REPLACE"), QStringLiteral("BEGIN"), QStringLiteral("LOCK"),
                                   QStringLiteral("VACUUM")};
    return words.contains(firstWord(sql));
}

QString technical(const QSqlError& e)
{
    return QStringLiteral("[%1] %2 | %3").arg(e.nativeErrorCode(), e.databaseText().trimmed(), e.driverText().trimmed());
}

} // namespace

SqlConnection::SqlConnection(const QString& connectionName, bool postgres)
    : name_(connectionName), pg_(postgres)
{
    db_ = QSqlDatabase::addDatabase(pg_ ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name_);
}

SqlConnection::~SqlConnection()
{
    // The order matters: prepared statements go before the database they belong to is closed, and
    // db_ is emptied before removeDatabase(), because Qt warns about a connection still in use
    // while a QSqlDatabase copy of it exists.
    cache_.clear();
    native_.clear();
    // for the next connection's query plans
    gatherStatistics();
    if (db_.isOpen())
        db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

void SqlConnection::gatherStatistics()
{
    // (a list filtered by a kind and read in entry order then walks the table rather
    // than sorting every row of the kind)
    if (pg_ || !db_.isOpen() || inTx_ || lost_)
        return;
    // The optimising may need a write lock, so the connection's own waiting time is read, cut to
    // 100 ms for this one step, and put back afterwards. Failures are ignored: stale statistics
    // only make plans slower, not results wrong.
    QSqlQuery q(db_);
    q.exec(QStringLiteral("PRAGMA busy_timeout"));
    const int wait = q.next() ? q.value(0).toInt() : 0;
    q.exec(QStringLiteral("PRAGMA busy_timeout=100"));
    q.exec(QStringLiteral("PRAGMA optimize"));
    q.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(wait));
    q.finish();
}

void SqlConnection::readStatistics()
{
    if (pg_ || !db_.isOpen() || inTx_ || lost_)
        return;
    QSqlQuery q(db_);
    // Analysing the schema table gathers nothing; it makes SQLite load the stored statistics again
    // into this connection.
    q.exec(QStringLiteral("ANALYZE sqlite_schema"));
}

EngineError SqlConnection::lostError(bool postgres)
{
    return {EngineError::Code::Disconnected,
            postgres ? QStringLiteral("Veza s poslužiteljem baze prekinuta. Izmjene nisu spremljene i ostaju u obrascu; "
                                      "program se ponovo spaja pri sljedećoj radnji, pa pokušajte ponovo za nekoliko trenutaka.")
                     : QStringLiteral("Veza s datotekom baze prekinuta: datoteka se ne može čitati ni pisati. Izmjene nisu "
                                      "spremljene i ostaju u obrascu; program je ponovo otvara pri sljedećoj radnji, pa "
                                      "pokušajte ponovo kad datoteka opet bude dostupna.")};
}

EngineError SqlConnection::damagedError()
{
    return {EngineError::Code::Damaged,
            QStringLiteral("Baza podataka je oštećena i program u nju više ništa ne upisuje; izmjene nisu spremljene. "
                           "Zatvorite program na svim radnim stanicama i javite administratoru da bazu vrati iz zadnje "
                           "sigurnosne kopije.")};
}

EngineError SqlConnection::errorFrom(const QSqlError& e, const QString& sql)
{
    EngineLog::write(name_, technical(e) + (sql.isEmpty() ? QString() : QStringLiteral("\n") + sql.trimmed()));
    EngineError err;
    const QString native = e.nativeErrorCode();
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    bool isNumber = false;
    // For example 2067 is 8 * 256 + 19, so its primary code is 19, and 517 is 2 * 256 + 5, which
    // counts as busy. A code that is not a number leaves isNumber false, and the SQLite busy test
    // then fails whatever the low byte is.
    const int primary = native.toInt(&isNumber) & 0xff; // SQLite: extended codes keep the primary one in the low byte
    const bool busy = (!pg_ && isNumber && (primary == 5 || primary == 6))
                      || (pg_ && (native == u"55P03" || native == u"40P01" || native == u"40001"));
    // The extended codes are compared whole. The bare 19 covers other broken constraints too, so
    // it counts as a duplicate only when SQLite's text names UNIQUE.
    const bool duplicate = pg_ ? native == u"23505"
                               : (native == u"2067" || native == u"1555" ||
                                  (native == u"19" && text.contains(u"UNIQUE", Qt::CaseInsensitive)));
    if (busy) {
        err.code = EngineError::Code::Busy;
        err.message = QStringLiteral("Baza podataka je zauzeta na drugoj radnoj stanici. Pokušajte ponovo.");
    } else if (duplicate) {
        err.code = EngineError::Code::Duplicate;
        err.message = QStringLiteral("Zapis s tim ključem već postoji; nije spremljen.");
    } else {
        err.code = EngineError::Code::Database;
        err.message = QStringLiteral("Baza podataka odbila je radnju (greška %1). Pojedinosti su zapisane u dnevnik "
                                     "programa.")
                          .arg(native.isEmpty() ? QStringLiteral("bez oznake") : native);
    }
    return err;
}

// Decides whether the connection must be reopened. It also has a side effect: a corrupt SQLite
// file sets the flag shared by the connections of the database, yet returns Other, because opening
// the same file again would not mend it. failed() relies on this flag being set before it chooses
// the message.
SqlConnection::Fault SqlConnection::classify(const QSqlError& e)
{
    const QString native = e.nativeErrorCode();
    if (!pg_) {
        bool isNumber = false;
        const int primary = native.toInt(&isNumber) & 0xff; // extended codes keep the primary one in the low byte
        if (!isNumber)
            return Fault::Other;
        if (primary == 11) { // SQLITE_CORRUPT
            if (damaged_)
                *damaged_ = true;
            return Fault::Other;
        }
        // I/O error, cannot open, read-only (also: the file was moved), not a database
        if (primary == 10 || primary == 14 || primary == 8 || primary == 26)
            return Fault::Lost;
        return Fault::Other;
    }
    // SQLSTATE class 08 is the standard's class of connection faults, hence the test by prefix;
    // the other states are compared whole.
    auto lostState = [](const QString& state) {
        return state.startsWith(u"08") || state == u"57P01" || state == u"57P02" || state == u"57P03";
    };
    if (lostState(native))
        return Fault::Lost;
    if (!native.isEmpty())
        return Fault::Other;
    // No state from the server: ask it whether it is still there.
    if (!db_.isOpen())
        return Fault::Lost;
    // The probe is a bare QSqlQuery, not direct(), so a failure here does not come back into
    // failed(). A probe refused with some other state still proves that the server answers, so
    // only an empty or a lost state counts as Lost.
    QSqlQuery probe(db_);
    if (probe.exec(QStringLiteral("SELECT 1")))
        return Fault::Other;
    const QString again = probe.lastError().nativeErrorCode();
    return again.isEmpty() || lostState(again) ? Fault::Lost : Fault::Other;
}

bool SqlConnection::open(const QStringList& setup, const QString& file, EngineError* error)
{
    // Kept before the first attempt because reconnect() works from them. reopens_ is set only
    // after the last set-up statement, so a connection lost during set-up is reported and not
    // reopened.
    setup_ = setup;
    file_ = file;
    if (!db_.open()) {
        EngineLog::write(name_, technical(db_.lastError()));
        if (error)
            *error = {EngineError::Code::Disconnected,
                      pg_ ? QStringLiteral("Poslužitelj baze podataka nije dostupan. Pojedinosti su zapisane u dnevnik programa.")
                          : QStringLiteral("Datoteka baze podataka ne može se otvoriti. Pojedinosti su zapisane u dnevnik "
                                           "programa.")};
        return false;
    }
    for (const QString& s : setup_)
        if (!direct(s, error))
            return false;
    reopens_ = true;
    return true;
}

bool SqlConnection::reconnect(EngineError* error)
{
    // After a failed round, operations within the next 2000 ms fail at once instead of each
    // sleeping through its own attempts: one at 1500 ms gets the error, one at 2100 ms starts a
    // new round.
    if (!reopens_ || (lastTry_.isValid() && !lastTry_.hasExpired(ReopenRestMs))) {
        if (error)
            *error = lostError(pg_);
        return false;
    }
    // The prepared statements belong to the old handle and cannot run on the new one. Raising
    // opens_ lets restore() recognise a statement that was taken out before this point and drop
    // it.
    cache_.clear();
    native_.clear();
    ++opens_;
    inTx_ = false;
    for (int attempt = 0; attempt < ReopenAttempts; ++attempt) {
        // The pause grows: none before the first attempt, 200 ms before the second, 400 ms before
        // the third. The calling thread sleeps for it.
        if (attempt > 0)
            QThread::msleep(ReopenPauseMs * attempt);
        if (db_.isOpen())
            db_.close();
        // SQLite would by default create an empty database in place of a missing file, so its
        // existence is checked before each open. An empty file_ skips the check.
        if (!file_.isEmpty() && !QFileInfo::exists(file_)) {
            EngineLog::write(name_, QStringLiteral("datoteka %1 ne postoji").arg(file_));
            continue;
        }
        if (!db_.open()) {
            EngineLog::write(name_, technical(db_.lastError()));
            continue;
        }
        bool ok = true;
        for (const QString& s : setup_) {
            // Run directly on the driver: lost_ is still set here, so direct() would go through
            // ready() and enter reconnect() again.
            QSqlQuery q(db_);
            if (!q.exec(s)) {
                EngineLog::write(name_, technical(q.lastError()) + QStringLiteral("\n") + s);
                ok = false;
                break;
            }
        }
        if (ok) {
            lost_ = false;
            lastTry_.invalidate();
            EngineLog::write(name_, QStringLiteral("veza je ponovo uspostavljena"));
            return true;
        }
    }
    // Started after the last attempt, so the rest is counted from the end of the round.
    lastTry_.start();
    if (error)
        *error = lostError(pg_);
    return false;
}

bool SqlConnection::ready(const QString& sql, EngineError* error)
{
    // Checked before the connection state, so a write to a damaged database does not even cause a
    // reopen. Reads still pass.
    if (damaged_ && *damaged_ && writes(sql)) {
        if (error)
            *error = damagedError();
        return false;
    }
    if (!lost_)
        return true;
    // Reopening here would let the remaining statements of the transaction run outside it, without
    // the earlier ones. Every call fails until commit() or rollback() clears inTx_.
    if (inTx_) { // the transaction went with the connection
        if (error)
            *error = lostError(pg_);
        return false;
    }
    return reconnect(error);
}

bool SqlConnection::mayRetry(const QString& sql) const
{
    // Inside a transaction even a read is not repeated, since a new connection would not see the
    // edits made before it.
    if (inTx_)
        return false;
    const QString w = firstWord(sql);
    return w == u"SELECT" || w == u"BEGIN";
}

bool SqlConnection::execute(QSqlQuery& q, const QString& sql, bool prepared, EngineError* error)
{
    if (prepared ? q.exec() : q.exec(sql))
        return true;
    failed(q.lastError(), sql, error);
    return false;
}

SqlConnection::Held SqlConnection::take(const QString& sql)
{
    // When the text is not cached, the query in the answer is null and restore() ignores it.
    return {cache_.take(sql), opens_};
}

void SqlConnection::restore(const QString& sql, Held held)
{
    if (!held.query)
        return;
    // Finishing ends the read even when the statement is then dropped, so no cursor is left open
    // by it.
    held.query->finish();
    if (held.opens == opens_ && !cache_.contains(sql))
        cache_.insert(sql, std::move(held.query));
}

bool SqlConnection::rowsComplete(const QSqlQuery& q, const QString& sql, EngineError* error)
{
    // QSqlQuery::next() returns false both at the end and on a fault; the last error tells the two
    // apart.
    if (!q.lastError().isValid())
        return true;
    failed(q.lastError(), sql, error);
    return false;
}

// The error for the caller; marks the connection lost when it is.
void SqlConnection::failed(const QSqlError& e, const QString& sql, EngineError* error)
{
    // classify() must run first, because it may set the damage flag tested below.
    if (classify(e) == Fault::Lost) {
        lost_ = true;
        EngineLog::write(name_, QStringLiteral("veza je prekinuta: ") + technical(e) + QStringLiteral("\n") + sql.trimmed());
        if (error)
            *error = lostError(pg_);
    } else if (error) {
        *error = errorFrom(e, sql);
        // errorFrom() has already logged the real fault; the caller's message is replaced. Once
        // the flag is set, any fault that is not a lost connection is reported as damage.
        if (damaged_ && *damaged_)
            *error = damagedError();
    } else {
        errorFrom(e, sql); // still logged
    }
}

// Trace of a SELECT on a dropped connection: the first attempt fails and sets lost_, the second
// round reopens in ready() and tries again, and its answer is final because retry holds only for n
// == 0. `error` may still carry the first failure after a successful second try, so callers go by
// the answer.
template <class Attempt>
auto SqlConnection::retried(const QString& sql, EngineError* error, Attempt attempt) -> decltype(attempt())
{
    for (int n = 0;; ++n) {
        if (!ready(sql, error))
            return {};
        const bool retry = n == 0 && mayRetry(sql);
        auto answer = attempt();
        if (answer || !(lost_ && retry))
            return answer;
    }
}

QSqlQuery* SqlConnection::run(const QString& sql, const QVariantList& params, EngineError* error)
{
    return retried(sql, error, [&]() -> QSqlQuery* {
        // This creates an empty entry for a new text, which is why a failed prepare must remove it
        // again. The reference is not to be used after that removal.
        auto& slot = cache_[sql];
        if (!slot) {
            auto q = std::make_shared<QSqlQuery>(db_);
            // SQLite: rows stepped one at a time, none kept. PostgreSQL: the whole
            // result in one reply (forward-only would fetch it a row per reply).
            q->setForwardOnly(!pg_);
            if (!q->prepare(sql)) {
                cache_.remove(sql);
                failed(q->lastError(), sql, error);
                return nullptr;
            }
            slot = q;
        } else {
            // Ends the previous reading of this text, so a pointer obtained earlier now refers to
            // the new run.
            slot->finish();
        }
        QSqlQuery* q = slot.get();
        ++statements_;
        for (int i = 0; i < params.size(); ++i)
            q->bindValue(i, bound(params[i]));
        if (!execute(*q, sql, true, error)) {
            q->finish();
            if (lost_)
                cache_.remove(sql);
            return nullptr;
        }
        return q;
    });
}

QVariant SqlConnection::bound(const QVariant& p) const
{
    // Only QString values are adjusted; numbers, byte arrays and other types are bound as they
    // are.
    if (p.typeId() != QMetaType::QString)
        return p;
    // a null text would bind as SQL NULL; every column holds a value
    if (p.toString().isNull())
        return QStringLiteral("");
    if (!pg_ && p.toString().startsWith(QChar(0xFEFF)))
        return QString(QChar(0xFEFF)) + p.toString(); // SQLite drops one as a byte order mark
    return p;
}

NativeRows* SqlConnection::rows(const QString& sql, const QVariantList& params, EngineError* error)
{
    if (pg_)
        return nullptr;
    return retried(sql, error, [&]() -> NativeRows* {
        std::unique_ptr<NativeRows>& slot = native_[sql];
        if (!slot) {
            // The driver hands out its handle as a QVariant holding a sqlite3 pointer. The type
            // name is checked before the cast, and anything else ends as a prepare error below.
            const QVariant h = db_.driver()->handle();
            sqlite3* handle = h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0
                                  ? *static_cast<sqlite3* const*>(h.constData())
                                  : nullptr;
            sqlite3_stmt* st = nullptr;
            const QByteArray text = sql.toUtf8();
            // The persistent flag tells SQLite that the statement will be kept and reused for
            // long, as native_ does.
            const int rc = handle ? sqlite3_prepare_v3(handle, text.constData(), int(text.size()),
                                                       SQLITE_PREPARE_PERSISTENT, &st, nullptr)
                                  : SQLITE_MISUSE;
            if (rc != SQLITE_OK) {
                sqlite3_finalize(st);
                native_.erase(sql);
                const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("no handle");
                // Dressed as a driver error with the extended code as text, so that classify() and
                // errorFrom() treat it exactly like a fault from run().
                failed(QSqlError(QStringLiteral("Unable to prepare statement"), message, QSqlError::StatementError,
                                 QString::number(handle ? sqlite3_extended_errcode(handle) : rc)),
                       sql, error);
                return nullptr;
            }
            slot = std::make_unique<NativeRows>(st);
        }
        NativeRows* r = slot.get();
        ++statements_;
        QVariantList values;
        values.reserve(params.size());
        for (const QVariant& p : params)
            values.append(bound(p));
        if (!r->exec(values)) {
            const QSqlError e = nativeError(*r);
            r->finish();
            failed(e, sql, error);
            if (lost_)
                native_.erase(sql);
            return nullptr;
        }
        return r;
    });
}

bool SqlConnection::rowsComplete(const NativeRows& rows, const QString& sql, EngineError* error)
{
    // The native reader reports 0 when no fault stopped it.
    if (rows.code() == 0)
        return true;
    failed(nativeError(rows), sql, error);
    return false;
}

QSqlError SqlConnection::nativeError(const NativeRows& rows) const
{
    return QSqlError(QStringLiteral("Unable to fetch row"), rows.message(), QSqlError::StatementError,
                     QString::number(rows.code()));
}

bool SqlConnection::direct(const QString& sql, EngineError* error)
{
    return retried(sql, error, [&] {
        ++statements_;
        QSqlQuery q(db_);
        return execute(q, sql, false, error);
    });
}

bool SqlConnection::begin(EngineError* error)
{
    for (auto& q : cache_)
        q->finish();
    // SQLite: take the write lock at once, so that two workstations never deadlock
    // while upgrading a read transaction.
    if (!direct(pg_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    // Set only after BEGIN succeeded: while it is false, mayRetry() lets a BEGIN that finds the
    // connection lost run again on the new one.
    inTx_ = true;
    return true;
}

bool SqlConnection::commit(EngineError* error)
{
    for (auto& q : cache_)
        q->finish();
    bool ok = direct(QStringLiteral("COMMIT"), error);
    // A COMMIT refused for another reason, such as a busy database, leaves inTx_ set, so the
    // caller can still roll back.
    if (ok || lost_)
        inTx_ = false;
    return ok;
}

bool SqlConnection::rollback(EngineError* error)
{
    for (auto& q : cache_)
        q->finish();
    // Nothing is left to undo, so this counts as success; clearing inTx_ is what lets the next
    // operation reopen the connection.
    if (lost_) { // the server ended the transaction with the connection
        inTx_ = false;
        return true;
    }
    bool ok = direct(QStringLiteral("ROLLBACK"), error);
    inTx_ = false;
    return ok;
}

bool SqlConnection::savepoint(int level, EngineError* error)
{
    return direct(QStringLiteral("SAVEPOINT sp%1").arg(level), error);
}

bool SqlConnection::release(int level, EngineError* error)
{
    return direct(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(level), error);
}

// Rolling back to a savepoint undoes the work after it but keeps the savepoint itself, so it is
// released as well. Level 2 sends ROLLBACK TO SAVEPOINT sp2 and, if that succeeds, RELEASE
// SAVEPOINT sp2; the outer transaction stays open.
bool SqlConnection::rollbackTo(int level, EngineError* error)
{
    for (auto& q : cache_)
        q->finish();
    return direct(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(level), error) && release(level, error);
}

} // namespace platform
