#include "platform/db/CursorPages.h"

#include "platform/db/DataSession.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/internal/CursorImpl.h"
#include "platform/db/internal/KeyScale.h"
#include "platform/db/internal/SqlConnection.h"

#include <QSqlQuery>
#include <algorithm>

namespace platform {

namespace {

// A count over a filter with a predicate reads the rows when there are this few.
constexpr qint64 WalkCount = 2'000;
// Row ids sampled at each of three places to estimate how many rows a filter keeps.
constexpr qint64 SampleRids = 1'000;

// The stored version a row's values are, 0 where they are not all of it as stored:
// from the buffer, of some fields, or of a row deleted meanwhile. (A row written
// keeps what was written, as it is stored, at its new version.)
qint64 storedVersion(const CursorImpl& d, const CursorImpl::Row& r)
{
    const bool whole = !r.ghost && r.rid > 0 && d.readFields.isEmpty() && d.pending.find(r.rid) == d.pending.end();
    return whole ? r.ver : 0;
}

CursorPages::Page toPage(const CursorImpl& d, std::vector<CursorImpl::Row>&& rows)
{
    CursorPages::Page p;
    p.rows.reserve(qsizetype(rows.size()));
    for (auto& r : rows) {
        d.showUnread(r.values);
        const qint64 version = storedVersion(d, r);
        p.rows.append({r.rid, std::move(r.values), version});
    }
    return p;
}

// The values of the first n rows read by their keys alone from the rows held: false
// when a stored one is not held at the version read (a row from the buffer came whole).
bool fromHeld(const CursorImpl& d, std::vector<CursorImpl::Row>& rows, int n, const CursorPages::Held& held)
{
    for (size_t i = 0; i < rows.size() && i < size_t(n); ++i) {
        CursorImpl::Row& r = rows[i];
        if (d.pending.find(r.rid) != d.pending.end())
            continue;
        const auto it = held.constFind(r.rid);
        if (it == held.cend() || it->version == 0 || it->version != r.ver)
            return false;
        r.values = it->values;
    }
    return true;
}

CursorImpl::Row toImplRow(const CursorPages::Row& r)
{
    return CursorImpl::Row{r.recno, 0, r.values, false};
}

// One value of a statement that gives one row; nullopt on a fault.
std::optional<QList<QVariant>> single(CursorImpl& d, const QString& sql, const QVariantList& params, int columns)
{
    EngineError e;
    auto answer = [&](auto& rows) -> std::optional<QList<QVariant>> {
        QList<QVariant> out;
        if (rows.next())
            for (int i = 0; i < columns; ++i)
                out.append(rows.value(i));
        const bool complete = d.conn().rowsComplete(rows, sql, &e);
        rows.finish();
        if (!complete) {
            d.fail(e);
            return std::nullopt;
        }
        return out;
    };
    if (d.conn().isPostgres()) {
        if (QSqlQuery* q = d.conn().run(sql, params, &e))
            return answer(*q);
    } else if (NativeRows* r = d.conn().rows(sql, params, &e)) {
        return answer(*r);
    }
    d.fail(e);
    return std::nullopt;
}

// The change the pending rows make to a count of stored rows between two rows
// (either may be missing) under the filter: a row counted by its stored values
// that now stands elsewhere, was deleted or was appended.
qint64 pendingDelta(const CursorImpl& d, const CursorPages::Row* from, const CursorPages::Row* to)
{
    auto inRange = [&](const QList<Value>& v, qint64 rid) {
        return (!from || d.compareValues(v, rid, from->values, from->recno) > 0) &&
               (!to || d.compareValues(v, rid, to->values, to->recno) < 0);
    };
    qint64 n = 0;
    for (const auto& [rid, p] : d.pending) {
        if (rid > 0 && d.passes(p.original, nullptr) && inRange(p.original, rid))
            --n;
        if (p.state != Cursor::RowState::Deleted && d.passes(p.current, nullptr) && inRange(p.current, rid))
            ++n;
    }
    return n;
}

} // namespace

CursorPages::Page CursorPages::read(const Row* from, int n, bool backward, const Held* held)
{
    CursorImpl& d = *c_.d;
    d.ok();
    if (!from && !backward && d.needTop) {
        // one read of the top serves the cursor and the page
        d.goTop();
        if (!d.error.ok())
            return Page{{}, true, true};
        if (d.winAtStart && (int(d.win.size()) >= n || d.winAtEnd)) {
            Page p;
            for (int i = 0; i < n && i < int(d.win.size()); ++i) {
                QList<Value> values = d.rowValues(d.win[i]);
                d.showUnread(values);
                p.rows.append({d.win[i].rid, std::move(values), storedVersion(d, d.win[i])});
            }
            p.atStart = true;
            p.atEnd = d.winAtEnd && p.rows.size() == qsizetype(d.win.size());
            return p;
        }
    }
    std::optional<CursorImpl::Bound> bound;
    if (from)
        bound = d.boundOfValues(from->values, from->recno);
    // a row more than asked tells whether the rows go on
    bool end = false;
    n = std::max(n, 1);
    std::vector<CursorImpl::Row> rows;
    bool done = false;
    if (held && !held->isEmpty() && d.keysDecide()) {
        d.keysOnly = true;
        rows = d.fetch(backward, bound, n + 1, nullptr, &end);
        d.keysOnly = false;
        done = !d.error.ok() || fromHeld(d, rows, n, *held);
        if (!d.error.ok())
            rows.clear(); // (no row of keys alone is shown)
    }
    if (!done) {
        end = false;
        rows = d.fetch(backward, bound, n + 1, nullptr, &end);
    }
    end = end || int(rows.size()) <= n || !d.error.ok();
    if (int(rows.size()) > n)
        rows.resize(size_t(n));
    if (backward)
        std::reverse(rows.begin(), rows.end());
    Page p = toPage(d, std::move(rows));
    p.atStart = backward ? end : !from;
    p.atEnd = backward ? !from : end;
    return p;
}

CursorPages::Page CursorPages::readNear(double fraction, int n)
{
    CursorImpl& d = *c_.d;
    d.ok();
    if (fraction <= 0)
        return read(nullptr, n);
    bool end = false;
    auto first = d.fetch(false, std::nullopt, 1, nullptr, &end);
    auto last = d.fetch(true, std::nullopt, 1, nullptr, &end);
    if (first.empty() || last.empty() || !d.error.ok())
        return Page{{}, true, true};
    if (fraction < 1) {
        const KeyScale scale(*d.def, d.keyFields, first.front(), last.front());
        auto rows = d.fetch(false, scale.bound(fraction), n + 1, nullptr, &end);
        if (int(rows.size()) > n || !d.error.ok()) {
            rows.resize(std::min(rows.size(), size_t(n)));
            const bool atStart = !rows.empty() && rows.front().rid == first.front().rid;
            Page p = toPage(d, std::move(rows));
            p.atStart = atStart;
            return p;
        }
    }
    return read(nullptr, n, true);
}

CursorPages::Page CursorPages::readAt(qint64 offset, int n)
{
    CursorImpl& d = *c_.d;
    d.ok();
    if (offset <= 0)
        return read(nullptr, n);
    QVariantList params;
    const QString where = d.whereOf(nullptr, &params);
    params << QVariant::fromValue<qlonglong>(offset);
    EngineError e;
    QSqlQuery* q = d.conn().run(d.sql.rowAt(d.keyFields, d.descending, where), params, &e);
    if (!q) {
        d.fail(e);
        return Page{{}, true, true};
    }
    std::optional<CursorImpl::Row> anchor;
    if (q->next()) {
        CursorImpl::Row r;
        r.rid = q->value(0).toLongLong();
        for (int i = 0; i < d.def->fields.size(); ++i)
            r.values.append(FieldCodec::fromSql(d.def->fields[i], q->value(i + 2)));
        anchor = std::move(r);
    }
    q->finish();
    if (!anchor)
        return read(nullptr, n, true);
    CursorImpl::Bound b = d.boundOfValues(anchor->values, anchor->rid);
    b.inclusive = true;
    bool end = false;
    auto rows = d.fetch(false, b, n + 1, nullptr, &end);
    if (!d.error.ok())
        return Page{{}, true, true};
    if (int(rows.size()) < n)
        return read(nullptr, n, true);
    end = int(rows.size()) <= n;
    rows.resize(size_t(n));
    Page p = toPage(d, std::move(rows));
    p.atEnd = end;
    return p;
}

std::optional<CursorPages::Row> CursorPages::current() const
{
    const CursorImpl& d = *c_.d;
    if (!d.hasRow())
        return std::nullopt;
    const CursorImpl::Row& r = d.win[d.cur];
    return Row{r.rid, d.rowValues(r), storedVersion(d, r)};
}

qint64 CursorPages::windowPlace() const
{
    const CursorImpl& d = *c_.d;
    if (!d.hasRow() || !d.winAtStart)
        return -1;
    qint64 place = 0;
    for (int i = 0; i < d.cur; ++i)
        place += d.visible(d.win[size_t(i)], nullptr);
    return place;
}

double CursorPages::fractionOf(const Row& row)
{
    CursorImpl& d = *c_.d;
    bool end = false;
    auto first = d.fetch(false, std::nullopt, 1, nullptr, &end);
    auto last = d.fetch(true, std::nullopt, 1, nullptr, &end);
    if (first.empty() || last.empty() || first.front().rid == row.recno)
        return 0;
    if (last.front().rid == row.recno)
        return 1;
    return KeyScale(*d.def, d.keyFields, first.front(), last.front()).fraction(row.values, row.recno);
}

qint64 CursorPages::between(const Row* from, const Row& to, qint64 cap)
{
    CursorImpl& d = *c_.d;
    d.ok();
    if (from && compare(*from, to) >= 0)
        return 0;
    if (d.filter.test && !d.sqlDecides()) {
        // the predicate decides: read the rows up to `to`
        qint64 n = 0;
        std::optional<CursorImpl::Bound> bound;
        if (from)
            bound = d.boundOfValues(from->values, from->recno);
        const CursorImpl::Row target = toImplRow(to);
        while (true) {
            bool end = false;
            const int chunk = int(std::min<qint64>(cap + 2, 500));
            auto rows = d.fetch(false, bound, chunk, nullptr, &end);
            if (!d.error.ok())
                return -1;
            for (const auto& r : rows) {
                if (d.compareValues(r.values, r.rid, target.values, target.rid) >= 0)
                    return n;
                if (++n > cap)
                    return -1;
            }
            if (end || rows.empty())
                return n;
            bound = d.boundOf(rows.back());
        }
    }
    QVariantList params;
    const QString where = d.whereOf(nullptr, &params);
    if (from)
        d.boundParams(d.boundOfValues(from->values, from->recno), d.keyFields, &params);
    d.boundParams(d.boundOfValues(to.values, to.recno), d.keyFields, &params);
    params << QVariant::fromValue<qlonglong>(cap + 1);
    auto got = single(d, d.sql.countBetween(d.keyFields, d.descending, from != nullptr, true, where), params, 1);
    if (!got || got->isEmpty())
        return -1;
    const qint64 stored = got->front().toLongLong();
    if (stored > cap)
        return -1;
    const qint64 n = stored + pendingDelta(d, from, &to);
    return n > cap ? -1 : std::max<qint64>(n, 0);
}

qint64 CursorPages::estimateCount(bool* exact)
{
    CursorImpl& d = *c_.d;
    d.ok();
    *exact = false;
    if (d.memory) {
        *exact = true;
        return c_.count();
    }
    // the ends of the row ids, where they tell (no filter, or one that keeps many rows)
    qint64 lo = 0, hi = 0, span = 0;
    const auto ends = [&] {
        auto range = single(d, d.sql.ridRange(), {}, 2);
        if (!range)
            return false;
        lo = range->isEmpty() ? 0 : range->at(0).toLongLong();
        hi = range->isEmpty() ? 0 : range->at(1).toLongLong();
        span = hi >= lo && hi > 0 ? hi - lo + 1 : 0;
        return true;
    };
    if (d.filter.isEmpty()) {
        if (!ends())
            return 0;
        if (span <= ExactCount) {
            *exact = true;
            return c_.count();
        }
        return std::max<qint64>(0, span + pendingDelta(d, nullptr, nullptr));
    }
    QVariantList params;
    const QString where = d.whereOf(nullptr, &params);
    auto kept = single(d, d.sql.countUpTo(where), params + QVariantList{QVariant::fromValue<qlonglong>(ExactCount + 1)}, 1);
    if (!kept || kept->isEmpty())
        return 0;
    const qint64 m = kept->front().toLongLong();
    if (m <= ExactCount) {
        if (!d.filter.test || d.sqlDecides()) {
            *exact = true;
            return std::max<qint64>(0, m + pendingDelta(d, nullptr, nullptr));
        }
        if (m <= WalkCount) {
            *exact = true;
            return c_.count();
        }
        return m;
    }
    if (!ends())
        return m;
    // how many rows the filter keeps at three places of the row ids
    qint64 seen = 0, taken = 0;
    for (qint64 at : {lo, lo + (span - SampleRids) / 2, hi + 1 - SampleRids}) {
        auto got = single(d, d.sql.countInRidRange(where),
                          params + QVariantList{QVariant::fromValue<qlonglong>(at), QVariant::fromValue<qlonglong>(at + SampleRids)}, 1);
        if (!got || got->isEmpty())
            return m;
        taken += got->front().toLongLong();
        seen += SampleRids;
    }
    return std::max<qint64>(m, seen > 0 ? span * taken / seen : m);
}

int CursorPages::compare(const Row& a, const Row& b) const
{
    return c_.d->compareValues(a.values, a.recno, b.values, b.recno);
}

void CursorPages::asCurrent(const Row& row, const std::function<void()>& fn)
{
    CursorImpl& d = *c_.d;
    struct Keep {
        CursorImpl& d;
        int cur;
        bool eof, bof, needTop;
        size_t size;
        ~Keep()
        {
            while (d.win.size() > size)
                d.win.pop_back();
            d.cur = cur;
            d.eofFlag = eof;
            d.bofFlag = bof;
            d.needTop = needTop;
        }
    } keep{d, d.cur, d.eofFlag, d.bofFlag, d.needTop, d.win.size()};
    d.needTop = false;
    d.win.push_back(toImplRow(row));
    d.cur = int(d.win.size()) - 1;
    d.eofFlag = d.bofFlag = false;
    fn();
}

} // namespace platform
