#include "platform/db/Database.h"

#include "platform/db/EngineLog.h"
#include "platform/db/internal/QuickCheck.h"
#include "platform/db/internal/SqlConnection.h"
#include "platform/db/internal/TableSql.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRandomGenerator>
#include <QUuid>

namespace platform {

namespace {

constexpr qint64 IdBlock = 1000;

const char* const SysDdl[] = {
    "CREATE TABLE IF NOT EXISTS \"sys_info\" (\"key\" TEXT PRIMARY KEY, \"value\" TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS \"sys_counter\" (\"name\" TEXT PRIMARY KEY, \"value\" BIGINT NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS \"sys_tables\" (\"name\" TEXT PRIMARY KEY, \"caption\" TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS \"sys_fields\" (\"tablename\" TEXT NOT NULL, \"pos\" INTEGER NOT NULL, \"name\" TEXT NOT NULL,"
    " \"type\" TEXT NOT NULL, \"width\" INTEGER NOT NULL, \"decimals\" INTEGER NOT NULL, \"caption\" TEXT NOT NULL DEFAULT '',"
    " \"comment\" TEXT NOT NULL DEFAULT '', \"defval\" TEXT NOT NULL DEFAULT '', \"secret\" INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY (\"tablename\", \"name\"))",
    "CREATE TABLE IF NOT EXISTS \"sys_tags\" (\"tablename\" TEXT NOT NULL, \"name\" TEXT NOT NULL, \"expr\" TEXT NOT NULL,"
    " \"descending\" INTEGER NOT NULL DEFAULT 0, \"uniq\" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (\"tablename\", \"name\"))",
};

// Marks that came after the first databases were made (the unique mark of a tag, the
// secret mark of a field): the column is added to a catalogue table that lacks it.
bool addMark(SqlConnection& c, const char* table, const char* column, EngineError* error)
{
    const QString t = QString::fromLatin1(table), col = QString::fromLatin1(column);
    if (c.isPostgres())
        return c.direct(QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN IF NOT EXISTS \"%2\" INTEGER NOT NULL DEFAULT 0").arg(t, col), error);
    QSqlQuery* q = c.run(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('%1') WHERE \"name\" = '%2'").arg(t, col), {}, error);
    if (!q)
        return false;
    const bool has = q->next() && q->value(0).toInt() > 0;
    q->finish();
    return has || c.direct(QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN \"%2\" INTEGER NOT NULL DEFAULT 0").arg(t, col), error);
}

QString base36(qint64 n, int width)
{
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString s;
    do {
        s.prepend(QChar(digits[n % 36]));
        n /= 36;
    } while (n > 0);
    return s.rightJustified(width, u'0');
}

// The id of a new database: four random base-36 characters, so that the keys of
// two installations do not meet.
QString newDbcId()
{
    return base36(qint64(QRandomGenerator::system()->bounded(36 * 36 * 36 * 36)), 4);
}

} // namespace

ConnectionConfig ConnectionConfig::fromEnvironment(const QString& workingDir)
{
    ConnectionConfig c;
    if (!qEnvironmentVariableIsEmpty("PGSERVICE") || !qEnvironmentVariableIsEmpty("PGHOST") ||
        !qEnvironmentVariableIsEmpty("PGDATABASE")) {
        c.backend = Backend::PostgreSQL;
        return c;
    }
    c.sqliteFile = QDir(workingDir).filePath(QStringLiteral("data/data.db"));
    return c;
}

Database::Database() : notifier_(std::make_unique<QObject>()) {}

Database::~Database()
{
    if (checker_.joinable()) {
        check_->cancel();
        checker_.join();
    }
    pool_.clear();
    free_.clear();
    memory_.reset();
    shared_.reset();
}

QString Database::stripDatabase(QStringView name)
{
    qsizetype bang = name.indexOf(u'!');
    QStringView n = bang >= 0 ? name.mid(bang + 1) : name;
    return n.trimmed().toString().toLower();
}

std::unique_ptr<SqlConnection> Database::connect(EngineError* error)
{
    QString name = QStringLiteral("data-%1-%2").arg(reinterpret_cast<quintptr>(this)).arg(++connectionSerial_);
    auto c = std::make_unique<SqlConnection>(name, cfg_.isPostgres());
    QStringList setup;
    if (cfg_.isPostgres()) {
        QString options = cfg_.pgOptions;
        // a server that does not answer must not hold the program for minutes
        if (!options.contains(u"connect_timeout") && qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT"))
            options += (options.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("connect_timeout=5");
        c->db().setConnectOptions(options);
        setup << QStringLiteral("SET client_min_messages TO warning");
        if (!cfg_.pgSchema.isEmpty())
            setup << QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(SqlConnection::quote(cfg_.pgSchema))
                  << QStringLiteral("SET search_path TO %1").arg(SqlConnection::quote(cfg_.pgSchema));
    } else {
        c->db().setDatabaseName(cfg_.sqliteFile);
        c->db().setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=20000"));
        // statistics gathered at close read a few hundred rows of an index, not all
        setup << QStringLiteral("PRAGMA journal_mode=WAL") << QStringLiteral("PRAGMA synchronous=NORMAL")
              << QStringLiteral("PRAGMA analysis_limit=400");
    }
    c->setDamageFlag(damaged_);
    if (!c->open(setup, cfg_.isPostgres() ? QString() : cfg_.sqliteFile, error))
        return nullptr;
    return c;
}

std::unique_ptr<Database> Database::open(const ConnectionConfig& cfg, const Catalog& catalog, EngineError* error)
{
    return openWith(cfg, QString(), [&catalog](EngineError*) { return std::optional<Catalog>(catalog); }, error);
}

std::unique_ptr<Database> Database::openFolder(const ConnectionConfig& cfg, const QString& tablesFolder,
                                               EngineError* error)
{
    auto load = [&tablesFolder](EngineError* e) -> std::optional<Catalog> {
        QString err;
        Catalog catalog = Catalog::loadFolder(tablesFolder, &err);
        if (!err.isEmpty()) {
            *e = {EngineError::Code::BadValue, err};
            return std::nullopt;
        }
        return catalog;
    };
    return openWith(cfg, Catalog::folderDigest(tablesFolder), load, error);
}

std::unique_ptr<Database> Database::openWith(const ConnectionConfig& cfg, const QString& source,
                                             const std::function<std::optional<Catalog>(EngineError*)>& catalog,
                                             EngineError* error)
{
    std::unique_ptr<Database> db(new Database());
    db->cfg_ = cfg;
    const QFileInfo file(cfg.sqliteFile); // as it was before the open created it
    const bool existed = !cfg.isPostgres() && file.exists();
    const bool checkNow = existed && file.size() <= cfg.checkInBackgroundAbove;
    if (!cfg.isPostgres()) {
        QFileInfo fi(cfg.sqliteFile);
        QDir().mkpath(fi.absolutePath());
    }
    // SQLite: a damaged file is noticed before anything is written to it
    db->check_ = std::make_unique<QuickCheck>();
    if (checkNow) {
        const QuickCheck::Result r = db->check_->run(cfg.sqliteFile);
        if (r.outcome == QuickCheck::Outcome::Damaged) {
            EngineLog::write(QStringLiteral("provjera baze"), cfg.sqliteFile + QStringLiteral(": ") + r.detail);
            *db->damaged_ = true;
            if (error)
                *error = {EngineError::Code::Damaged, damagedMessage(cfg.sqliteFile)};
            return nullptr;
        }
    }
    EngineError e;
    db->shared_ = db->connect(&e);
    if (!db->shared_) {
        if (error)
            *error = e;
        return nullptr;
    }
    QString memName = QStringLiteral("mem-%1").arg(reinterpret_cast<quintptr>(db.get()));
    db->memory_ = std::make_unique<SqlConnection>(memName, false);
    db->memory_->db().setDatabaseName(QStringLiteral(":memory:"));
    if (!db->memory_->db().open()) {
        if (error)
            *error = {EngineError::Code::Database, QStringLiteral("Radna memorija se ne može otvoriti.")};
        return nullptr;
    }
    // up to date with the files named: nothing to read from them, nothing to create
    bool known = false;
    if (!source.isEmpty() && db->readInfo(QStringLiteral("source"), &known) == source && known) {
        db->fingerprint_ = db->readInfo(QStringLiteral("schema"), &known);
        db->dbcId_ = db->readInfo(QStringLiteral("dbc_id"), &known);
        if (!db->fingerprint_.isEmpty() && !db->dbcId_.isEmpty()) {
            if (!db->loadCatalog(&e)) {
                if (error)
                    *error = e;
                return nullptr;
            }
            if (existed && !checkNow)
                db->startBackgroundCheck();
            return db;
        }
    }
    std::optional<Catalog> cat = catalog(&e);
    if (!cat || !db->migrate(*cat, &e) || !db->loadCatalog(&e)) {
        if (error)
            *error = e.code == EngineError::Code::Damaged ? EngineError{e.code, damagedMessage(cfg.sqliteFile)} : e;
        return nullptr;
    }
    if (!source.isEmpty()) {
        SqlConnection& c = *db->shared_;
        if (!c.run(QStringLiteral("DELETE FROM \"sys_info\" WHERE \"key\" = ?"), {QStringLiteral("source")}, &e) ||
            !c.run(QStringLiteral("INSERT INTO \"sys_info\" (\"key\", \"value\") VALUES (?, ?)"), {QStringLiteral("source"), source}, &e)) {
            if (error)
                *error = e;
            return nullptr;
        }
    }
    if (existed && !checkNow)
        db->startBackgroundCheck();
    return db;
}

QString Database::damagedMessage(const QString& file)
{
    return QStringLiteral("Baza podataka %1 je oštećena: provjera datoteke nije prošla. Program u nju ne upisuje ništa. "
                          "Zatvorite program na svim radnim stanicama i javite administratoru da bazu vrati iz zadnje "
                          "sigurnosne kopije (oštećenu datoteku neka sačuva za popravak).")
        .arg(QDir::toNativeSeparators(file));
}

void Database::startBackgroundCheck()
{
    checking_ = true;
    QPointer<QObject> notifier = notifier_.get();
    checker_ = std::thread([this, notifier, file = cfg_.sqliteFile] {
        const QuickCheck::Result r = check_->run(file);
        if (r.outcome == QuickCheck::Outcome::Damaged) {
            EngineLog::write(QStringLiteral("provjera baze"), file + QStringLiteral(": ") + r.detail);
            *damaged_ = true; // from now on nothing is written
            QMetaObject::invokeMethod(notifier.data(), [this] { noticeDamage(); }, Qt::QueuedConnection);
        }
        checking_ = false;
    });
}

bool Database::checking() const
{
    return checking_;
}

void Database::setDamageNotice(std::function<void(const QString& message)> notice)
{
    notice_ = std::move(notice);
    if (*damaged_ && !checking_)
        noticeDamage();
}

void Database::noticeDamage()
{
    if (noticed_ || !notice_)
        return;
    noticed_ = true;
    notice_(damagedMessage(cfg_.sqliteFile));
}

QString Database::readInfo(const QString& key, bool* ok)
{
    EngineError e;
    QSqlQuery* q = shared_->run(QStringLiteral("SELECT \"value\" FROM \"sys_info\" WHERE \"key\" = ?"), {key}, &e);
    *ok = q != nullptr;
    QString v;
    if (q && q->next())
        v = q->value(0).toString();
    if (q)
        q->finish();
    return v;
}

void Database::moveToThread(QThread* thread)
{
    if (notifier_)
        notifier_->moveToThread(thread);
    for (SqlConnection* c : {shared_.get(), memory_.get()})
        if (c && c->db().driver())
            c->db().driver()->moveToThread(thread);
    for (const auto& c : pool_)
        if (c->db().driver())
            c->db().driver()->moveToThread(thread);
}

bool Database::destroy(const ConnectionConfig& cfg)
{
    if (!cfg.isPostgres()) {
        bool ok = true;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            QString f = cfg.sqliteFile + QString::fromLatin1(suffix);
            if (QFile::exists(f))
                ok = QFile::remove(f) && ok;
        }
        return ok;
    }
    if (cfg.pgSchema.isEmpty())
        return false;
    QString name = QStringLiteral("destroy-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    bool ok = false;
    {
        SqlConnection c(name, true);
        if (!cfg.pgOptions.isEmpty())
            c.db().setConnectOptions(cfg.pgOptions);
        if (c.db().open()) {
            EngineError e;
            c.direct(QStringLiteral("SET client_min_messages TO warning"), &e);
            ok = c.direct(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(SqlConnection::quote(cfg.pgSchema)), &e);
        }
    }
    return ok;
}

bool Database::migrate(const Catalog& catalog, EngineError* error)
{
    SqlConnection& c = *shared_;
    const QString fp = catalog.fingerprint();
    bool known = false;
    // the engine's own tables are made only where they are missing
    const QString stored = Database::readInfo(QStringLiteral("schema"), &known);
    if (!known)
        for (const char* ddl : SysDdl)
            if (!c.direct(QString::fromLatin1(ddl), error))
                return false;
    if (!addMark(c, "sys_tags", "uniq", error) || !addMark(c, "sys_fields", "secret", error))
        return false;
    auto readInfo = [&](const QString& key) { return Database::readInfo(key, &known); };
    if (known && stored == fp) {
        fingerprint_ = fp;
        dbcId_ = readInfo(QStringLiteral("dbc_id"));
        return !dbcId_.isEmpty();
    }
    if (c.isPostgres() && !c.direct(QStringLiteral("CREATE SEQUENCE IF NOT EXISTS \"sys_uq_id\""), error))
        return false;
    if (!c.begin(error))
        return false;
    auto fail = [&]() {
        EngineError ignored;
        c.rollback(&ignored);
        return false;
    };
    if (c.isPostgres() && !c.direct(QStringLiteral("LOCK TABLE \"sys_info\" IN EXCLUSIVE MODE"), error))
        return fail();
    if (readInfo(QStringLiteral("schema")) != fp) {
        for (const auto& t : catalog.tables()) {
            // fields the database already has
            QHash<QString, QPair<QString, int>> have; // name -> type, decimals
            QSqlQuery* q = c.run(QStringLiteral("SELECT \"name\", \"type\", \"decimals\" FROM \"sys_fields\" WHERE \"tablename\" = ?"), {t->name}, error);
            if (!q)
                return fail();
            while (q->next())
                have.insert(q->value(0).toString(), {q->value(1).toString(), q->value(2).toInt()});
            q->finish();
            TableSql sql(t, c.isPostgres());
            if (have.isEmpty()) {
                if (!c.direct(sql.createTable(), error))
                    return fail();
            } else {
                for (int i = 0; i < t->fields.size(); ++i) {
                    const auto& f = t->fields[i];
                    auto it = have.find(f.name);
                    if (it == have.end()) {
                        if (!c.direct(sql.addColumn(i), error))
                            return fail();
                    } else if (it->first != QString(f.typeLetter()) || it->second != f.decimals) {
                        if (error)
                            *error = {EngineError::Code::Database,
                                      QStringLiteral("Polje %1.%2 ima u bazi drugu vrstu ili broj decimala; baza se ne može sama uskladiti.")
                                          .arg(t->name, f.name)};
                        return fail();
                    }
                }
            }
            for (const auto& ddl : sql.createIndexes())
                if (!c.direct(ddl, error))
                    return fail();
            if (!c.run(QStringLiteral("DELETE FROM \"sys_fields\" WHERE \"tablename\" = ?"), {t->name}, error) ||
                !c.run(QStringLiteral("DELETE FROM \"sys_tags\" WHERE \"tablename\" = ?"), {t->name}, error) ||
                !c.run(QStringLiteral("DELETE FROM \"sys_tables\" WHERE \"name\" = ?"), {t->name}, error) ||
                !c.run(QStringLiteral("INSERT INTO \"sys_tables\" (\"name\", \"caption\") VALUES (?, ?)"), {t->name, t->caption}, error))
                return fail();
            for (int i = 0; i < t->fields.size(); ++i) {
                const auto& f = t->fields[i];
                if (!c.run(QStringLiteral("INSERT INTO \"sys_fields\" (\"tablename\", \"pos\", \"name\", \"type\", \"width\", \"decimals\", \"caption\", \"comment\", \"defval\", \"secret\")"
                                          " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {t->name, i + 1, f.name, QString(f.typeLetter()), f.width, f.decimals, f.caption, f.comment, f.defaultExpr, f.secret ? 1 : 0}, error))
                    return fail();
            }
            for (const auto& g : t->tags)
                if (!c.run(QStringLiteral("INSERT INTO \"sys_tags\" (\"tablename\", \"name\", \"expr\", \"descending\", \"uniq\") VALUES (?, ?, ?, ?, ?)"),
                           {t->name, g.name, g.expression, g.descending ? 1 : 0, g.unique ? 1 : 0}, error))
                    return fail();
        }
        if (!c.run(QStringLiteral("DELETE FROM \"sys_info\" WHERE \"key\" = ?"), {QStringLiteral("schema")}, error) ||
            !c.run(QStringLiteral("INSERT INTO \"sys_info\" (\"key\", \"value\") VALUES (?, ?)"), {QStringLiteral("schema"), fp}, error))
            return fail();
        if (readInfo(QStringLiteral("dbc_id")).isEmpty() &&
            !c.run(QStringLiteral("INSERT INTO \"sys_info\" (\"key\", \"value\") VALUES (?, ?)"), {QStringLiteral("dbc_id"), newDbcId()}, error))
            return fail();
        if (!c.run(QStringLiteral("INSERT INTO \"sys_counter\" (\"name\", \"value\") SELECT ?, 0 WHERE NOT EXISTS (SELECT 1 FROM \"sys_counter\" WHERE \"name\" = ?)"),
                   {QStringLiteral("uq_id"), QStringLiteral("uq_id")}, error))
            return fail();
    }
    if (!c.commit(error))
        return fail();
    fingerprint_ = fp;
    dbcId_ = readInfo(QStringLiteral("dbc_id"));
    return true;
}

bool Database::loadCatalog(EngineError* error)
{
    SqlConnection& c = *shared_;
    Catalog cat;
    QHash<QString, std::shared_ptr<TableDef>> byName;
    QSqlQuery* q = c.run(QStringLiteral("SELECT \"name\", \"caption\" FROM \"sys_tables\" ORDER BY \"name\""), {}, error);
    if (!q)
        return false;
    while (q->next()) {
        auto t = std::make_shared<TableDef>();
        t->name = q->value(0).toString();
        t->caption = q->value(1).toString();
        byName.insert(t->name, t);
    }
    if (!c.rowsComplete(*q, QStringLiteral("sys_tables"), error))
        return false;
    q->finish();
    q = c.run(QStringLiteral("SELECT \"tablename\", \"name\", \"type\", \"width\", \"decimals\", \"caption\", \"comment\", \"defval\", \"secret\" FROM \"sys_fields\" ORDER BY \"tablename\", \"pos\""), {}, error);
    if (!q)
        return false;
    while (q->next()) {
        auto t = byName.value(q->value(0).toString());
        if (!t)
            continue;
        FieldDef f;
        f.name = q->value(1).toString();
        QString type = q->value(2).toString();
        f.type = type.isEmpty() ? FieldType::Character : FieldDef::typeFromLetter(type[0]).value_or(FieldType::Character);
        f.width = q->value(3).toInt();
        f.decimals = q->value(4).toInt();
        f.caption = q->value(5).toString();
        f.comment = q->value(6).toString();
        f.defaultExpr = q->value(7).toString();
        f.secret = q->value(8).toInt() != 0;
        t->fields.append(f);
    }
    if (!c.rowsComplete(*q, QStringLiteral("sys_fields"), error))
        return false;
    q->finish();
    q = c.run(QStringLiteral("SELECT \"tablename\", \"name\", \"expr\", \"descending\", \"uniq\" FROM \"sys_tags\" ORDER BY \"tablename\", \"name\""), {}, error);
    if (!q)
        return false;
    struct PendingTag { QString table; TagDef tag; };
    QList<PendingTag> tags;
    while (q->next()) {
        PendingTag p;
        p.table = q->value(0).toString();
        p.tag.name = q->value(1).toString();
        p.tag.expression = q->value(2).toString();
        p.tag.descending = q->value(3).toInt() != 0;
        p.tag.unique = q->value(4).toInt() != 0;
        tags.append(p);
    }
    if (!c.rowsComplete(*q, QStringLiteral("sys_tags"), error))
        return false;
    q->finish();
    for (auto& p : tags) {
        auto t = byName.value(p.table);
        if (t && t->parseTagKey(p.tag.expression, &p.tag.fields, nullptr))
            t->tags.append(p.tag);
    }
    for (const auto& t : byName)
        if (!t->fields.isEmpty())
            cat.add(t);
    catalog_ = cat;
    return true;
}

std::shared_ptr<const TableDef> Database::table(QStringView name) const
{
    return catalog_.table(stripDatabase(name));
}

QStringList Database::tableNames() const
{
    QStringList out;
    for (const auto& t : catalog_.tables())
        out << t->name;
    return out;
}

Value Database::fieldProperty(QStringView tableName, QStringView field, QStringView property)
{
    auto t = table(tableName);
    if (!t)
        return Value();
    QString prop = property.trimmed().toString().toUpper();
    if (field.trimmed().isEmpty())
        return prop == u"CAPTION" ? Value(t->caption) : Value();
    // read again from the database: captions and comments may be changed there at run time
    EngineError e;
    QSqlQuery* q = shared_->run(QStringLiteral("SELECT \"type\", \"width\", \"decimals\", \"caption\", \"comment\", \"defval\" FROM \"sys_fields\" WHERE \"tablename\" = ? AND \"name\" = ?"),
                                {t->name, field.trimmed().toString().toLower()}, &e);
    if (!q || !q->next()) {
        if (q)
            q->finish();
        return Value();
    }
    Value v;
    if (prop == u"TYPE")
        v = q->value(0).toString();
    else if (prop == u"WIDTH")
        v = Decimal(q->value(1).toLongLong());
    else if (prop == u"DECIMALS")
        v = Decimal(q->value(2).toLongLong());
    else if (prop == u"CAPTION")
        v = q->value(3).toString();
    else if (prop == u"COMMENT")
        v = q->value(4).toString();
    else if (prop == u"DEFAULT")
        v = q->value(5).toString();
    q->finish();
    return v;
}

QHash<QString, QString> Database::fieldCaptions(QStringView tableName)
{
    QHash<QString, QString> out;
    auto t = table(tableName);
    if (!t)
        return out;
    EngineError e;
    QSqlQuery* q = shared_->run(QStringLiteral("SELECT \"name\", \"caption\" FROM \"sys_fields\" WHERE \"tablename\" = ?"),
                                {t->name}, &e);
    if (!q)
        return out;
    while (q->next())
        out.insert(q->value(0).toString(), q->value(1).toString());
    q->finish();
    return out;
}

const TableSql& Database::tableSql(const std::shared_ptr<const TableDef>& def)
{
    auto& slot = sql_[def->name];
    if (!slot)
        slot = std::make_shared<TableSql>(def, isPostgres());
    return *slot;
}

SqlConnection& Database::shared()
{
    return *shared_;
}

SqlConnection& Database::memory()
{
    return *memory_;
}

SqlConnection* Database::borrow(EngineError* error)
{
    if (!free_.empty()) {
        SqlConnection* c = free_.back();
        free_.pop_back();
        return c;
    }
    auto c = connect(error);
    if (!c) {
        // the database was there when it opened: it is the connection that is gone
        if (error && error->code == EngineError::Code::Disconnected)
            *error = SqlConnection::lostError(isPostgres());
        return nullptr;
    }
    pool_.push_back(std::move(c));
    return pool_.back().get();
}

void Database::giveBack(SqlConnection* c)
{
    if (c)
        free_.push_back(c);
}

void Database::prepareIds()
{
    if (idEnd_ - idNext_ >= IdBlock / 2 || isPostgres())
        return;
    // refill while no transaction of ours holds the write lock
    EngineError e;
    QSqlQuery* q = shared_->run(QStringLiteral("UPDATE \"sys_counter\" SET \"value\" = \"value\" + ? WHERE \"name\" = 'uq_id' RETURNING \"value\""), {IdBlock}, &e);
    if (q && q->next()) {
        idEnd_ = q->value(0).toLongLong();
        idNext_ = idEnd_ - IdBlock;
    }
    if (q)
        q->finish();
}

void Database::refreshStatistics()
{
    if (isPostgres() || written_ < statisticsAt_)
        return;
    // not while a transaction of ours holds the file's write lock
    if (shared_->inTransaction()
        || std::any_of(pool_.begin(), pool_.end(), [](const auto& c) { return c->inTransaction(); }))
        return;
    statisticsAt_ = written_ + StatisticsEveryRows;
    std::vector<SqlConnection*> all{shared_.get()};
    for (const auto& c : pool_)
        all.push_back(c.get());
    for (SqlConnection* c : all)
        c->gatherStatistics();
    for (SqlConnection* c : all)
        c->readStatistics();
}

void Database::reclaimIds()
{
    if (isPostgres() || idEnd_ == 0)
        return;
    EngineError e;
    shared_->run(QStringLiteral("UPDATE \"sys_counter\" SET \"value\" = CASE WHEN \"value\" < ? THEN ? ELSE \"value\" END WHERE \"name\" = 'uq_id'"),
                 {idEnd_, idEnd_}, &e);
}

QString Database::newId(SqlConnection& via)
{
    if (idNext_ >= idEnd_) {
        EngineError e;
        QSqlQuery* q = nullptr;
        if (isPostgres()) {
            q = via.run(QStringLiteral("SELECT nextval('sys_uq_id')"), {}, &e);
            if (q && q->next()) {
                idEnd_ = q->value(0).toLongLong() * IdBlock;
                idNext_ = idEnd_ - IdBlock;
            }
        } else {
            q = via.run(QStringLiteral("UPDATE \"sys_counter\" SET \"value\" = \"value\" + ? WHERE \"name\" = 'uq_id' RETURNING \"value\""), {IdBlock}, &e);
            if (q && q->next()) {
                idEnd_ = q->value(0).toLongLong();
                idNext_ = idEnd_ - IdBlock;
            }
        }
        if (q)
            q->finish();
        if (idNext_ >= idEnd_) {
            // the database refused: a key that still cannot repeat
            return (dbcId_ + QUuid::createUuid().toString(QUuid::Id128).toUpper()).left(10);
        }
    }
    return (dbcId_ + base36(idNext_++, 10 - int(dbcId_.size()))).left(10);
}

} // namespace platform
