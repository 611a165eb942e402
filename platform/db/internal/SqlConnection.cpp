#include "platform/db/internal/SqlConnection.h"

#include <QSqlDriver>
#include <QSqlError>

namespace platform {

SqlConnection::SqlConnection(const QString& connectionName, bool postgres)
    : name_(connectionName), pg_(postgres)
{
    db_ = QSqlDatabase::addDatabase(pg_ ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name_);
}

SqlConnection::~SqlConnection()
{
    cache_.clear();
    if (db_.isOpen())
        db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

EngineError SqlConnection::errorFrom(const QSqlError& e) const
{
    EngineError err;
    QString native = e.nativeErrorCode();
    QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    bool busy = (!pg_ && (native == u"5" || native == u"6")) || (pg_ && (native == u"55P03" || native == u"40P01" || native == u"40001"));
    bool duplicate = pg_ ? native == u"23505"
                         : (native == u"2067" || native == u"1555" ||
                            (native == u"19" && text.contains(u"UNIQUE", Qt::CaseInsensitive)));
    if (busy) {
        err.code = EngineError::Code::Busy;
        err.message = QStringLiteral("Baza podataka je zauzeta na drugoj radnoj stanici. Pokušajte ponovo.");
    } else if (duplicate) {
        err.code = EngineError::Code::Duplicate;
        err.message = QStringLiteral("Zapis s tim ključem već postoji: %1").arg(text.trimmed());
    } else {
        err.code = EngineError::Code::Database;
        err.message = QStringLiteral("Greška baze podataka: %1").arg(text.trimmed());
    }
    return err;
}

QSqlQuery* SqlConnection::run(const QString& sql, const QVariantList& params, EngineError* error)
{
    auto& slot = cache_[sql];
    if (!slot) {
        auto q = std::make_shared<QSqlQuery>(db_);
        q->setForwardOnly(true);
        if (!q->prepare(sql)) {
            if (error)
                *error = errorFrom(q->lastError());
            cache_.remove(sql);
            return nullptr;
        }
        slot = q;
    } else {
        slot->finish();
    }
    QSqlQuery* q = slot.get();
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& p = params[i];
        // a null text would bind as SQL NULL; every column holds a value
        if (p.typeId() == QMetaType::QString && p.toString().isNull())
            q->bindValue(i, QStringLiteral(""));
        else if (!pg_ && p.typeId() == QMetaType::QString && p.toString().startsWith(QChar(0xFEFF)))
            q->bindValue(i, QString(QChar(0xFEFF)) + p.toString()); // SQLite drops one as a byte order mark
        else
            q->bindValue(i, p);
    }
    if (!q->exec()) {
        if (error)
            *error = errorFrom(q->lastError());
        q->finish();
        return nullptr;
    }
    return q;
}

bool SqlConnection::direct(const QString& sql, EngineError* error)
{
    QSqlQuery q(db_);
    if (!q.exec(sql)) {
        if (error)
            *error = errorFrom(q.lastError());
        return false;
    }
    return true;
}

bool SqlConnection::begin(EngineError* error)
{
    for (auto& q : cache_)
        q->finish();
    // SQLite: take the write lock at once, so that two workstations never deadlock
    // while upgrading a read transaction.
    if (!direct(pg_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    inTx_ = true;
    return true;
}

bool SqlConnection::commit(EngineError* error)
{
    for (auto& q : cache_)
        q->finish();
    bool ok = direct(QStringLiteral("COMMIT"), error);
    if (ok)
        inTx_ = false;
    return ok;
}

bool SqlConnection::rollback(EngineError* error)
{
    for (auto& q : cache_)
        q->finish();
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

bool SqlConnection::rollbackTo(int level, EngineError* error)
{
    for (auto& q : cache_)
        q->finish();
    return direct(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(level), error) && release(level, error);
}

} // namespace platform
