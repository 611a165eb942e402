#include "platform/db/Cursor.h"

#include "platform/db/internal/CursorImpl.h"
#include "platform/db/DataSession.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/internal/SqlConnection.h"

#include <QSqlQuery>

#include <algorithm>

namespace platform {

Cursor::Cursor(std::unique_ptr<CursorImpl> impl) : d(std::move(impl))
{
    d->q = this;
}

Cursor::~Cursor() = default;

const QString& Cursor::alias() const { return d->alias; }
const TableDef& Cursor::def() const { return *d->def; }
QString Cursor::tableName() const { return d->memory ? d->alias : d->def->name; }
bool Cursor::isTable() const { return !d->memory; }
DataSession& Cursor::session() const { return d->session; }

bool Cursor::eof() const
{
    d->settle();
    return d->eofFlag;
}
bool Cursor::bof() const
{
    d->settle();
    return d->bofFlag;
}
bool Cursor::goTop() { return d->goTop(); }
bool Cursor::goBottom() { return d->goBottom(); }
bool Cursor::skip(qint64 n) { return d->skip(n); }
bool Cursor::goRecord(qint64 recno) { return d->goRecord(recno); }
qint64 Cursor::recno() const { return d->hasRow() ? d->win[d->cur].rid : 0; }
bool Cursor::unread() const { return d->needTop; }

bool Cursor::setOrder(const QString& tag, bool descending)
{
    if (tag.trimmed().isEmpty()) {
        d->tag = nullptr;
        d->keyFields.clear();
        d->descending = descending;
    } else {
        const TagDef* t = d->def->tag(tag.trimmed());
        if (!t)
            return d->fail({EngineError::Code::UnknownTag,
                            QStringLiteral("Tablica %1 nema indeks \"%2\".").arg(d->alias.toUpper(), tag.trimmed())});
        d->tag = t;
        d->keyFields = t->fields;
        d->descending = t->descending != descending;
    }
    d->ok();
    d->rebuildAroundCurrent();
    return true;
}

QString Cursor::order() const { return d->tag ? d->tag->name : QString(); }
bool Cursor::orderDescending() const { return d->descending; }

void Cursor::setFilter(RowFilter filter)
{
    d->filter = std::move(filter);
    d->rebuildAroundCurrent();
}

const RowFilter& Cursor::filter() const { return d->filter; }

bool Cursor::scan(const std::function<bool(const RowView&)>& fn) { return d->scan(fn); }

bool Cursor::setReadFields(const QList<int>& fields)
{
    if (!d->pending.empty())
        return d->fail({EngineError::Code::BadValue,
                        QStringLiteral("Polja koja se čitaju iz tablice %1 ne mogu se promijeniti dok ima nespremljenih "
                                       "izmjena.").arg(d->alias.toUpper())});
    const int n = int(d->def->fields.size());
    QList<int> wanted;
    for (int f : fields) {
        if (f < 0 || f >= n)
            return d->fail({EngineError::Code::UnknownField,
                            QStringLiteral("Tablica %1 nema traženo polje.").arg(d->alias.toUpper())});
        if (!wanted.contains(f))
            wanted.append(f);
    }
    std::sort(wanted.begin(), wanted.end());
    if (wanted.size() == n)
        wanted.clear();
    if (!wanted.isEmpty() && d->emptyValues.isEmpty())
        for (const FieldDef& f : d->def->fields)
            d->emptyValues.append(f.emptyValue());
    d->readFields = wanted;
    d->win.clear();
    d->cur = -1;
    d->eofFlag = d->bofFlag = true;
    d->winAtStart = d->winAtEnd = false;
    d->needTop = true;
    d->ok();
    return true;
}

bool Cursor::locate(RowFilter condition)
{
    if (!d->leaveRow())
        return false;
    d->ok();
    d->locateCond = std::move(condition);
    return d->locateFrom(std::nullopt);
}

bool Cursor::continueLocate()
{
    if (!d->hasRow())
        return false;
    if (!d->leaveRow())
        return false;
    d->ok();
    return d->locateFrom(d->boundOf(d->win[d->cur]));
}

bool Cursor::seek(const Value& key, const QString& tag)
{
    const TagDef* t = tag.trimmed().isEmpty() ? d->tag : d->def->tag(tag.trimmed());
    return d->seek(key, t);
}

qint64 Cursor::count(const RowFilter& condition) { return d->count(condition); }

Value Cursor::value(int field) const { return d->value(field); }
Value Cursor::value(QStringView name) const
{
    int i = d->def->fieldIndex(name);
    if (i < 0) {
        d->error = {EngineError::Code::UnknownField,
                    QStringLiteral("Tablica %1 nema polje \"%2\".").arg(d->alias.toUpper(), name.toString().toUpper())};
        return Value();
    }
    return d->value(i);
}

Value Cursor::oldValue(int field) const
{
    if (!d->hasRow() || field < 0 || field >= d->def->fields.size())
        return field >= 0 && field < d->def->fields.size() ? d->def->fields[field].emptyValue() : Value();
    const auto& r = d->win[d->cur];
    if (d->def->fields[field].secret)
        return d->def->fields[field].emptyValue();
    auto it = d->pending.find(r.rid);
    return it == d->pending.end() ? d->shown(r.values, field) : it->second.original[field];
}

Value Cursor::secret(QStringView name)
{
    const int i = d->def->fieldIndex(name);
    if (i < 0 || !d->hasRow())
        return i < 0 ? Value() : d->def->fields[i].emptyValue();
    const qint64 rid = d->win[d->cur].rid;
    auto it = d->pending.find(rid);
    if (it != d->pending.end() && !(it->second.current[i] == it->second.original[i]))
        return it->second.current[i];
    if (!d->def->fields[i].secret)
        return d->value(i);
    if (rid <= 0 || d->memory)
        return d->def->fields[i].emptyValue();
    EngineError e;
    QSqlQuery* q = d->conn().run(d->sql.selectField(i), {QVariant::fromValue<qlonglong>(rid)}, &e);
    if (!q) {
        d->fail(e);
        return d->def->fields[i].emptyValue();
    }
    const Value v = q->next() ? FieldCodec::fromSql(d->def->fields[i], q->value(0)) : d->def->fields[i].emptyValue();
    q->finish();
    return v;
}

bool Cursor::setValue(int field, const Value& v) { return d->setValue(field, v); }
bool Cursor::setValue(QStringView name, const Value& v)
{
    int i = d->def->fieldIndex(name);
    if (i < 0)
        return d->fail({EngineError::Code::UnknownField,
                        QStringLiteral("Tablica %1 nema polje \"%2\".").arg(d->alias.toUpper(), name.toString().toUpper())});
    return d->setValue(i, v);
}

Record Cursor::scatter(bool withMemo) const
{
    Record r;
    for (int i = 0; i < d->def->fields.size(); ++i) {
        const auto& f = d->def->fields[i];
        if (!withMemo && f.type == FieldType::Memo)
            continue;
        r.add(f.name, d->value(i));
    }
    return r;
}

bool Cursor::gather(const Record& r)
{
    for (int i = 0; i < r.size(); ++i) {
        int f = d->def->fieldIndex(r.names()[i]);
        if (f < 0)
            continue;
        if (!(d->value(f) == r.values()[i]) && !d->setValue(f, r.values()[i]))
            return false;
    }
    return true;
}

const RowView& Cursor::current() const { return d->currentView; }

bool Cursor::append() { return d->append(); }
bool Cursor::deleteCurrent() { return d->deleteCurrent(); }
qint64 Cursor::deleteWhere(const RowFilter& condition, QList<qint64>* deleted) { return d->deleteWhere(condition, deleted); }

Cursor::RowState Cursor::rowState() const
{
    if (!d->hasRow())
        return RowState::Unchanged;
    auto it = d->pending.find(d->win[d->cur].rid);
    return it == d->pending.end() ? RowState::Unchanged : it->second.state;
}

int Cursor::bufferMode() const { return d->bufferMode; }

void Cursor::holdRow(bool hold)
{
    d->rowHolds = std::max(0, d->rowHolds + (hold ? 1 : -1));
}

bool Cursor::setBufferMode(int mode)
{
    if (mode < 1 || mode > 5)
        return d->fail({EngineError::Code::BadValue, QStringLiteral("Neispravan način međuspremanja %1.").arg(mode)});
    bool narrowing = (mode < 4 && d->bufferMode >= 4 && d->pending.size() > 1) || (mode == 1 && !d->pending.empty());
    if (narrowing)
        return d->fail({EngineError::Code::BadValue,
                        QStringLiteral("Način međuspremanja tablice %1 ne može se promijeniti dok ima nespremljenih izmjena.").arg(d->alias.toUpper())});
    d->bufferMode = mode;
    d->ok();
    return true;
}

bool Cursor::hasPendingChanges() const { return !d->pending.empty(); }
qint64 Cursor::pendingCount() const { return qint64(d->pending.size()); }

void Cursor::eachPending(const std::function<bool(RowState, const RowView& now, const RowView* read)>& fn) const
{
    for (const auto& [rid, p] : d->pending) {
        if (!d->passes(p.current, nullptr))
            continue;
        const ValuesRow now(*d->def, p.current), read(*d->def, p.original);
        if (!fn(p.state, now, rid > 0 ? &read : nullptr))
            return;
    }
}
bool Cursor::commit(bool allRows) { return d->commit(allRows); }
bool Cursor::revert(bool allRows) { return d->revert(allRows); }
bool Cursor::writeField(int field, const Value& v) { return d->writeField(field, v); }
bool Cursor::writeField(QStringView name, const Value& v)
{
    int i = d->def->fieldIndex(name);
    if (i < 0)
        return d->fail({EngineError::Code::UnknownField,
                        QStringLiteral("Tablica %1 nema polje \"%2\".").arg(d->alias.toUpper(), name.toString().toUpper())});
    return d->writeField(i, v);
}
bool Cursor::commitRecords(const QList<qint64>& recnos) { return d->commitRids(std::vector<qint64>(recnos.begin(), recnos.end())); }
bool Cursor::revertRecords(const QList<qint64>& recnos) { return d->revertRids(recnos); }
bool Cursor::indexOn(const QString& tag, const QString& key, bool descending) { return d->indexOn(tag, key, descending); }
void Cursor::refresh() { d->refresh(); }
bool Cursor::zap() { return d->zap(); }
const EngineError& Cursor::lastError() const { return d->error; }

} // namespace platform
