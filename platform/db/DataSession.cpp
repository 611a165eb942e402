#include "platform/db/DataSession.h"

#include "platform/db/internal/CursorImpl.h"
#include "platform/db/Database.h"
#include "platform/db/internal/SqlConnection.h"

namespace platform {

struct TransactionLevel {
    std::vector<std::pair<Cursor*, CursorImpl::Snapshot>> snapshots;
};

namespace {
int memorySerial = 0;
}

DataSession::DataSession(Database& db, const SessionSettings& settings) : db_(db), settings_(settings) {}

DataSession::~DataSession()
{
    closeAll();
}

bool DataSession::use(const QString& table, const QString& alias)
{
    error_ = EngineError::none();
    QString name = Database::stripDatabase(table);
    auto def = db_.table(name);
    if (!def) {
        error_ = {EngineError::Code::UnknownTable, QStringLiteral("Tablica \"%1\" ne postoji u bazi podataka.").arg(table.trimmed())};
        return false;
    }
    QString a = alias.trimmed().isEmpty() ? name : alias.trimmed();
    if (cursor(a)) {
        error_ = {EngineError::Code::UnknownAlias, QStringLiteral("Alias \"%1\" je već otvoren.").arg(a)};
        return false;
    }
    auto impl = std::make_unique<CursorImpl>(*this, a, def, false, QString());
    std::unique_ptr<Cursor> c(new Cursor(std::move(impl)));
    c->d->needTop = true;
    cursors_.push_back(std::move(c));
    return true;
}

bool DataSession::createCursor(const QString& alias, const QList<FieldDef>& fields)
{
    error_ = EngineError::none();
    QString a = alias.trimmed();
    if (a.isEmpty() || fields.isEmpty()) {
        error_ = {EngineError::Code::BadValue, QStringLiteral("Radna tablica treba ime i polja.")};
        return false;
    }
    if (cursor(a))
        close(a);
    auto def = std::make_shared<TableDef>();
    def->name = a.toLower();
    for (FieldDef f : fields) {
        f.name = f.name.trimmed().toLower();
        if (f.name.isEmpty() || def->fieldIndex(f.name) >= 0) {
            error_ = {EngineError::Code::UnknownField, QStringLiteral("Radna tablica %1: neispravno ili ponovljeno polje \"%2\".").arg(a, f.name)};
            return false;
        }
        if (f.type == FieldType::Numeric && (f.width > FieldDef::MaxNumericWidth || f.decimals >= f.width))
            f.width = std::min(FieldDef::MaxNumericWidth, std::max(f.width, f.decimals + 2));
        def->fields.append(f);
    }
    QString sqlName = QStringLiteral("mc%1").arg(++memorySerial);
    TableSql sql(def, false, sqlName);
    EngineError e;
    if (!db_.memory().direct(sql.createTable(), &e)) {
        error_ = e;
        return false;
    }
    auto impl = std::make_unique<CursorImpl>(*this, a, def, true, sqlName);
    impl->ownDef = def;
    std::unique_ptr<Cursor> c(new Cursor(std::move(impl)));
    c->d->goTop();
    cursors_.push_back(std::move(c));
    selected_ = cursors_.back().get();
    return true;
}

bool DataSession::close(const QString& alias)
{
    for (auto it = cursors_.begin(); it != cursors_.end(); ++it) {
        Cursor* c = it->get();
        if (QStringView(c->alias()).compare(QStringView(alias).trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        for (auto& level : levels_)
            std::erase_if(level->snapshots, [c](const auto& p) { return p.first == c; });
        if (c->d->memory) {
            EngineError e;
            db_.memory().direct(c->d->sql.dropTable(), &e);
        }
        if (selected_ == c)
            selected_ = nullptr;
        cursors_.erase(it);
        return true;
    }
    return false;
}

void DataSession::closeAll()
{
    while (!levels_.empty())
        rollback();
    while (!cursors_.empty())
        close(cursors_.front()->alias());
    selected_ = nullptr;
}

Cursor* DataSession::cursor(QStringView alias) const
{
    QStringView a = alias.trimmed();
    // (letters of either case are as long)
    for (const auto& c : cursors_)
        if (c->alias().size() == a.size() && QStringView(c->alias()).compare(a, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

QStringList DataSession::aliases() const
{
    QStringList out;
    for (const auto& c : cursors_)
        out << c->alias();
    return out;
}

Cursor* DataSession::selected() const
{
    return selected_;
}

QString DataSession::selectedAlias() const
{
    return selected_ ? selected_->alias() : QString();
}

bool DataSession::select(QStringView alias)
{
    Cursor* c = cursor(alias);
    if (!c) {
        error_ = {EngineError::Code::UnknownAlias, QStringLiteral("Alias \"%1\" nije otvoren.").arg(alias.toString())};
        return false;
    }
    selected_ = c;
    return true;
}

void DataSession::selectNone()
{
    selected_ = nullptr;
}

SqlConnection& DataSession::connection()
{
    return txConnection_ ? *txConnection_ : db_.shared();
}

bool DataSession::begin()
{
    error_ = EngineError::none();
    if (levels_.empty()) {
        db_.prepareIds();
        SqlConnection* c = db_.borrow(&error_);
        if (!c) {
            if (error_.ok())
                error_ = {EngineError::Code::Database, QStringLiteral("Nije moguće otvoriti vezu s bazom podataka za transakciju.")};
            return false;
        }
        if (!c->begin(&error_)) {
            db_.giveBack(c);
            return false;
        }
        txConnection_ = c;
    } else if (!txConnection_->savepoint(int(levels_.size()) + 1, &error_)) {
        return false;
    }
    levels_.push_back(std::make_unique<TransactionLevel>());
    return true;
}

bool DataSession::commitTransaction()
{
    error_ = EngineError::none();
    if (levels_.empty()) {
        error_ = {EngineError::Code::Database, QStringLiteral("Nema započete transakcije.")};
        return false;
    }
    if (levels_.size() > 1) {
        if (!txConnection_->release(int(levels_.size()), &error_))
            return false;
        auto top = std::move(levels_.back());
        levels_.pop_back();
        auto& parent = levels_.back()->snapshots;
        for (auto& s : top->snapshots) {
            bool known = std::any_of(parent.begin(), parent.end(), [&](const auto& p) { return p.first == s.first; });
            if (!known)
                parent.push_back(std::move(s));
        }
        return true;
    }
    if (!txConnection_->commit(&error_)) {
        EngineError keep = error_;
        rollback();
        error_ = keep;
        return false;
    }
    db_.giveBack(txConnection_);
    txConnection_ = nullptr;
    levels_.pop_back();
    db_.refreshStatistics();
    return true;
}

bool DataSession::rollback()
{
    if (levels_.empty()) {
        error_ = {EngineError::Code::Database, QStringLiteral("Nema započete transakcije.")};
        return false;
    }
    EngineError e;
    if (levels_.size() > 1) {
        txConnection_->rollbackTo(int(levels_.size()), &e);
    } else {
        txConnection_->rollback(&e);
        db_.giveBack(txConnection_);
        txConnection_ = nullptr;
        db_.reclaimIds();
    }
    auto top = std::move(levels_.back());
    levels_.pop_back();
    for (auto it = top->snapshots.rbegin(); it != top->snapshots.rend(); ++it)
        it->first->d->restore(it->second);
    return true;
}

int DataSession::transactionLevel() const
{
    return int(levels_.size());
}

void DataSession::rememberCursorState(Cursor* c)
{
    if (levels_.empty())
        return;
    auto& snaps = levels_.back()->snapshots;
    for (const auto& s : snaps)
        if (s.first == c)
            return;
    snaps.emplace_back(c, c->d->snapshot());
}

} // namespace platform
