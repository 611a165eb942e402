/*
 * Keeps a window of rows (win, with cur as the pointer) over a table that is read in keyed pages,
 * and lays unsaved edits (pending, by row id) over it. Moves and searches go through fetch(),
 * which merges database pages with pending rows in key order and goes on from a Bound. setValue(),
 * append() and the deletes change pending, and commitRids() writes it with a version check per
 * stored row; writeField() and zap() write directly. Stored rows have positive ids, appended ones
 * negative ids until written. When the order around the pointer may have changed, the window
 * shrinks to the current row and is read again on demand.
 */
#include "platform/db/internal/CursorImpl.h"

#include "platform/db/DataSession.h"
#include "platform/db/Database.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/internal/RepeatedTexts.h"
#include "platform/db/internal/SqlConnection.h"

#include <QSqlQuery>
#include <algorithm>
#include <limits>

namespace platform {

namespace {

constexpr int FirstPage = Cursor::FirstPage;
constexpr int NextPage = 200;
constexpr int ScanPage = 1000;
constexpr int ServerScanPage = 8000;
constexpr int TestedPage = 100;
// Rows kept in memory at most after a move; trimWindow() cuts the excess from the end farther from
// the pointer.
constexpr int MaxWindow = 1200;
// Stands for an appended row's negative id in SQL. Stored rows with the same key sort before
// appended ones, so the id that SQL compares with has to be above theirs.
constexpr qint64 AppendedRidInSql = std::numeric_limits<qint64>::max();

// The next page of a walk. From a server every page costs a round trip: as many rows
// as the window already holds, up to a scan page, so that a long walk takes few. A
// file is read a row at a time anyway, and a page that stays small stays in the cache.
int walkPage(size_t window, bool server)
{
    // A window of 120 rows asks a server for 200, one of 450 for 450 and one of 1200 for 1000.
    return server ? int(std::clamp<size_t>(window, NextPage, ScanPage)) : NextPage;
}

// Stored rows by id, then rows appended in this session in the order appended.
int compareRid(qint64 a, qint64 b)
{
    bool sa = a > 0, sb = b > 0;
    if (sa != sb)
        return sa ? -1 : 1;
    // Appended ids count down from -1, so their sign is turned to get the order of appending: 7,
    // 12, -1, -2.
    qint64 x = sa ? a : -a, y = sb ? b : -b;
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Orders rows by the key fields, then by id, so two different rows never compare as equal and a
// walk has one exact place to go on from. With desc the id order is turned round as well as the
// keys.
int compareKeys(const TableDef& def, const QList<int>& fields, const QList<Value>& va, qint64 ra,
                const QList<Value>& vb, qint64 rb, bool desc)
{
    for (int f : fields) {
        int c = FieldCodec::compare(def.fields[f], va[f], vb[f]);
        if (c)
            return desc ? -c : c;
    }
    int c = compareRid(ra, rb);
    return desc ? -c : c;
}

// Compares a row with a bound that may hold only the leading key fields, as seek() builds it.
// Without an id in the bound, a row that matches those parts gives 0, and the caller's inclusive
// flag decides whether it belongs to the result.
int compareBound(const TableDef& def, const QList<int>& fields, const QList<Value>& v, qint64 rid,
                 const CursorImpl::Bound& b, bool desc)
{
    for (int k = 0; k < b.key.size() && k < fields.size(); ++k) {
        int c = FieldCodec::compare(def.fields[fields[k]], v[fields[k]], b.key[k]);
        if (c)
            return desc ? -c : c;
    }
    if (!b.rid)
        return 0;
    int c = compareRid(rid, *b.rid);
    return desc ? -c : c;
}

// The error for a statement that was given a row's id and expected version and did not affect
// exactly one row.
EngineError conflictError(const QString& table)
{
    return {EngineError::Code::Conflict,
            QStringLiteral("Podatak u tablici %1 je u međuvremenu promijenjen ili obrisan na drugoj radnoj stanici. "
                           "Izmjene nisu spremljene; osvježite podatke ili odustanite od izmjena.")
                .arg(table.toUpper())};
}

} // namespace

// Members are initialized in the order of their declaration, and sql is built from def, so def has
// to stay declared before it.
CursorImpl::CursorImpl(DataSession& s, QString a, std::shared_ptr<const TableDef> d, bool mem, QString sqlName)
    : session(s), alias(std::move(a)), def(std::move(d)), memory(mem),
      sql(mem ? TableSql(def, false, sqlName) : s.database().tableSql(def))
{
}

// In-memory cursors and stored tables live on different connections; statements of this cursor
// have to go through here to reach the right one.
SqlConnection& CursorImpl::conn()
{
    return memory ? session.database().memory() : session.connection();
}

// Records the error on the cursor and the session alike, and returns false so that a caller can
// end with it.
bool CursorImpl::fail(EngineError e)
{
    error = std::move(e);
    session.setError(error);
    return false;
}

// Rows read with only some fields have gaps in the others, and a pending copy of such a row would
// carry the gaps along. Such cursors therefore refuse edits.
bool CursorImpl::mayChange()
{
    if (readFields.isEmpty())
        return true;
    return fail({EngineError::Code::BadValue,
                 QStringLiteral("Tablica %1 otvorena je samo za čitanje nekih polja; izmjene nisu moguće.")
                     .arg(alias.toUpper())});
}

// Edited values take precedence over the window's copy, which stays as read. The reference holds
// only until the pending entry is erased or the window changes.
const QList<Value>& CursorImpl::rowValues(const Row& r) const
{
    auto it = pending.find(r.rid);
    return it == pending.end() ? r.values : it->second.current;
}

// Puts what shown() gives into the fields that were not read, the same value that value() would
// return for them. Rows read whole have no such gaps and are left alone.
void CursorImpl::showUnread(QList<Value>& values) const
{
    if (readFields.isEmpty())
        return;
    for (int i = 0; i < int(values.size()); ++i)
        if (values[i].isEmptyKind())
            values[i] = shown(values, i);
}

// Runs the tests in memory only; a filter without a test lets every row through here, as its SQL
// part works in whereOf(). Pending rows are never judged by SQL, so a filter that has an SQL part
// needs a test that says the same.
bool CursorImpl::passes(const QList<Value>& values, const RowFilter* extra) const
{
    const ValuesRow shownRow = view(values);
    if (filter.test && !filter.test(shownRow))
        return false;
    if (extra && extra->test && !extra->test(shownRow))
        return false;
    return true;
}

// A ghost is a row that is gone but still holds the pointer's place. An edited row is judged by
// its current values, so an edit can take it out of the filter.
bool CursorImpl::visible(const Row& r, const RowFilter* extra) const
{
    if (r.ghost)
        return false;
    auto it = pending.find(r.rid);
    if (it != pending.end()) {
        if (it->second.state == Cursor::RowState::Deleted)
            return false;
        return passes(it->second.current, extra);
    }
    return passes(r.values, extra);
}

int CursorImpl::compareRows(const Row& a, const Row& b) const
{
    return compareKeys(*def, keyFields, rowValues(a), a.rid, rowValues(b), b.rid, descending);
}

int CursorImpl::compareValues(const QList<Value>& va, qint64 ra, const QList<Value>& vb, qint64 rb) const
{
    return compareKeys(*def, keyFields, va, ra, vb, rb, descending);
}

CursorImpl::Bound CursorImpl::boundOf(const Row& r) const
{
    return boundOfValues(rowValues(r), r.rid);
}

// Copies the key values and the id, so the bound outlives the row and tells rows with equal keys
// apart.
CursorImpl::Bound CursorImpl::boundOfValues(const QList<Value>& values, qint64 rid) const
{
    Bound b;
    for (int f : keyFields)
        b.key.append(values[f]);
    b.rid = rid;
    return b;
}

// Appends the key parts, then the id. A bound may have fewer parts than the order has fields; only
// the parts present are passed, and runPage() gives the statement the same number.
void CursorImpl::boundParams(const Bound& b, const QList<int>& fields, QVariantList* params) const
{
    const qsizetype n = std::min(b.key.size(), fields.size());
    for (qsizetype k = 0; k < n; ++k)
        *params << FieldCodec::toSql(def->fields[fields[k]], b.key[k]);
    if (b.rid)
        *params << QVariant::fromValue<qlonglong>(*b.rid > 0 ? *b.rid : AppendedRidInSql);
}

// Joins the SQL parts of the filter and of extra with AND. A part that condition() turns down is
// left out, so pages may bring too many rows and passes() has to drop the rest. Parameters are
// added only together with their text, which keeps the two in step.
QString CursorImpl::whereOf(const RowFilter* extra, QVariantList* params) const
{
    QStringList parts;
    for (const RowFilter* f : std::initializer_list<const RowFilter*>{&filter, extra}) {
        if (!f || !f->sql)
            continue;
        QString s;
        QVariantList p;
        if (TableSql::condition(*f->sql, *def, &s, &p)) {
            parts << QStringLiteral("(%1)").arg(s);
            *params << p;
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

// True when the database alone can judge the filter: the filter calls its SQL exact and
// condition() reports through whole that nothing was left out. count() then lets the database
// count, and fetch() needs no larger pages for the filter's test.
bool CursorImpl::sqlDecides() const
{
    if (!filter.sqlExact || !filter.sql || !filter.sqlExact())
        return false;
    QString s;
    QVariantList p;
    bool whole = true;
    return TableSql::condition(*filter.sql, *def, &s, &p, &whole) && whole;
}

// Builds and runs the statement for one page. The parameters must go in as filter, bound, row
// limit. A caller that passes native gets its rows there on a connection other than PostgreSQL,
// and the return value is then null; a null with no native rows is a failure already recorded by
// fail().
QSqlQuery* CursorImpl::runPage(bool backward, const std::optional<Bound>& bound, int n, const RowFilter* extra,
                               const QList<int>& fields, bool desc, QList<int>* columns, QString* text,
                               NativeRows** native)
{
    QVariantList params;
    const QString where = whereOf(extra, &params);
    int boundFields = 0;
    bool boundRid = false;
    bool inclusive = false;
    if (bound) {
        boundFields = int(std::min(bound->key.size(), fields.size()));
        boundRid = bound->rid.has_value();
        boundParams(*bound, fields, &params);
        inclusive = bound->inclusive;
    }
    params << n;
    // only some fields (or the keys alone): those and the keys, which the paging reads
    columns->clear();
    if (keysOnly || !readFields.isEmpty()) {
        if (!keysOnly)
            *columns = readFields;
        // Both lists are needed: the page may be ordered by another tag's fields, as in seek(),
        // while later moves compare by keyFields.
        for (const QList<int>* keys : std::initializer_list<const QList<int>*>{&fields, &keyFields})
            for (int f : *keys)
                if (!columns->contains(f))
                    columns->append(f);
        if (columns->isEmpty())
            *columns = {0}; // no keys: the first field, as no columns would be all of them
        std::sort(columns->begin(), columns->end());
    }
    *text = sql.page(fields, desc, backward, boundFields, boundRid, inclusive, where, *columns);
    EngineError e;
    if (native && !conn().isPostgres()) {
        *native = conn().rows(*text, params, &e);
        if (!*native)
            fail(e);
        return nullptr;
    }
    QSqlQuery* q = conn().run(*text, params, &e);
    if (!q)
        fail(e);
    return q;
}

// To be called after the last next(). rowsComplete() tells a real end of rows from a read that
// broke off, and is asked before finish() lets the statement go.
template <class Rows>
bool CursorImpl::pageEnd(Rows& q, const QString& text)
{
    EngineError e;
    const bool complete = conn().rowsComplete(q, text, &e); // a page cut short is no page
    q.finish();
    return complete || fail(e);
}

// Reads one raw page, with no regard to pending edits or tests in memory; fetch() adds those. A
// failure clears *ok and is already recorded.
std::vector<CursorImpl::Row> CursorImpl::queryPage(bool backward, const std::optional<Bound>& bound, int n,
                                                   const RowFilter* extra, const QList<int>& fields, bool desc, bool* ok)
{
    QList<int> columns;
    QString text;
    NativeRows* native = nullptr;
    QSqlQuery* q = runPage(backward, bound, n, extra, fields, desc, &columns, &text, &native);
    std::vector<Row> rows;
    *ok = q || native;
    if (!*ok)
        return rows;
    const int nf = int(def->fields.size());
    rows.reserve(n);
    RepeatedTexts reader(*def, false); // the fields not read hold no value (see value())
    // One body for both row sources, which offer the same next(), value() and finish().
    auto take = [&](auto& rowsRead) {
        while (rowsRead.next()) {
            Row r;
            // Columns 0 and 1 are the row's id and its version; the fields come after them.
            r.rid = rowsRead.value(0).toLongLong();
            r.ver = rowsRead.value(1).toLongLong();
            // A slot for each field of the table, read or not, so that field numbers stay valid as
            // indexes.
            r.values.resize(nf);
            reader.read(rowsRead, columns, &r.values);
            rows.push_back(std::move(r));
        }
        return pageEnd(rowsRead, text);
    };
    // Rows read before a failure are thrown away as well: fetch() would take a short page for the
    // end of the table.
    if (!(native ? take(*native) : take(*q))) {
        *ok = false;
        return {};
    }
    return rows;
}

// Hands the rows to fn in cursor order without building a window or moving the pointer. The rows
// come straight from the database, so pending edits would be missed and the call is refused while
// there are some. When fn returns false the scan stops early and still counts as a success.
bool CursorImpl::scan(const std::function<bool(const RowView&)>& fn)
{
    if (!pending.empty())
        return fail({EngineError::Code::BadValue,
                     QStringLiteral("Tablica %1 ima nespremljenih izmjena; redovi se ne mogu čitati izravno.")
                         .arg(alias.toUpper())});
    // one buffer for every row: the fields not read keep no value
    QList<Value> values(def->fields.size());
    // A view of the one buffer, which shows whichever row was read last; fn must copy what it
    // wants to keep.
    const ValuesRow shownRow = view(values);
    RepeatedTexts reader(*def, true);
    std::optional<Bound> bound;
    SqlConnection& connection = conn();
    // from a server every page is a round trip: pages grow as in a walk, then further
    const bool server = connection.isPostgres();
    int page = server ? NextPage : ScanPage;
    for (bool more = true; more;) {
        QList<int> columns;
        QString text;
        // No native argument is passed, so a null result here can only be a failure.
        QSqlQuery* q = runPage(false, bound, page, nullptr, keyFields, descending, &columns, &text);
        if (!q)
            return false;
        // fn may run statements of its own, this one's text too
        SqlConnection::Held held = connection.take(text);
        int rows = 0;
        qint64 rid = 0;
        bool stop = false;
        while (!stop && q->next()) {
            ++rows;
            rid = q->value(0).toLongLong();
            reader.read(*q, columns, &values);
            if (passes(values, nullptr) && !fn(shownRow))
                stop = true;
        }
        const bool complete = pageEnd(*q, text);
        // Comes before the check for failure, so that what take() set aside is put back either
        // way.
        connection.restore(text, std::move(held));
        if (!complete)
            return false;
        // Only a full page can have more behind it. A file table of exactly 1000 rows costs a
        // second, empty page.
        more = !stop && rows == page;
        if (more)
            bound = boundOfValues(values, rid);
        // Pages from a server grow as 200, 400, 800 and so on to 6400, then stay at 8000.
        if (server)
            page = std::min(page * 2, ServerScanPage);
    }
    ok();
    return true;
}

// Returns up to n rows beyond the bound by merging two sorted streams, database pages and pending
// rows. Backward, the nearest row comes first, so the result is in reverse order. orderFields
// replaces the cursor's own order for this call. If a page fails, the rows merged so far are
// returned and reachedEnd is true, so only error tells a failure from a real end.
std::vector<CursorImpl::Row> CursorImpl::fetch(bool backward, const std::optional<Bound>& bound, int n,
                                               const RowFilter* extra, bool* reachedEnd,
                                               const QList<int>* orderFields, bool orderDesc)
{
    const QList<int>& fields = orderFields ? *orderFields : keyFields;
    const bool desc = orderFields ? orderDesc : descending;
    // Does for pending rows what the page statement does for stored ones. Forward from key 5, id
    // 9, a row with key 5 and id 12 lies beyond; row 9 itself does so only when the bound is
    // inclusive.
    auto beyond = [&](const QList<Value>& v, qint64 rid) {
        if (!bound)
            return true;
        int c = compareBound(*def, fields, v, rid, *bound, desc);
        if (backward)
            return bound->inclusive ? c <= 0 : c < 0;
        return bound->inclusive ? c >= 0 : c > 0;
    };
    auto before = [&](const Row& a, const Row& b) {
        int c = compareKeys(*def, fields, rowValues(a), a.rid, rowValues(b), b.rid, desc);
        return backward ? c > 0 : c < 0;
    };

    // rows with pending changes take their place by their current values
    std::vector<Row> pend;
    for (const auto& [rid, p] : pending) {
        if (p.state == Cursor::RowState::Deleted)
            continue;
        if (!passes(p.current, extra) || !beyond(p.current, rid))
            continue;
        // A row stored with key 10 and edited to 50 comes out at 50 from this list; its stored
        // copy at 10 is dropped when the page is filtered below.
        pend.push_back(Row{rid, p.ver, p.current, false});
    }
    std::sort(pend.begin(), pend.end(), before);

    std::vector<Row> out;
    std::vector<Row> buf;
    size_t bi = 0, pi = 0;
    std::optional<Bound> dbBound = bound;
    bool dbEnd = false;
    // a predicate may pass few rows: pages of some size even when few are asked for
    const bool tested = (filter.test && !sqlDecides()) || (extra && extra->test);
    // Asked for 1 row, this reads 100 at a time when a test has to run and just 1 when none does.
    const int pageSize = std::max(n, tested ? TestedPage : 1);
    while (int(out.size()) < n) {
        if (bi == buf.size() && !dbEnd) {
            bool ok = true;
            std::vector<Row> raw = queryPage(backward, dbBound, pageSize, extra, fields, desc, &ok);
            if (!ok) {
                dbEnd = true;
                break;
            }
            if (int(raw.size()) < pageSize)
                dbEnd = true;
            // The bound moves to the last raw row before any filtering; otherwise a page without a
            // passing row would be read again for ever. Its stored values are used, as those are
            // what SQL compares.
            if (!raw.empty()) {
                Bound nb;
                for (int f : fields)
                    nb.key.append(raw.back().values[f]);
                nb.rid = raw.back().rid;
                dbBound = nb;
            }
            buf.clear();
            bi = 0;
            // Rows with a pending entry are left to the other stream, or they would appear twice.
            // With keysOnly the remaining fields were not read, so a test on them would mean
            // nothing and is not run.
            for (auto& r : raw)
                if (pending.find(r.rid) == pending.end() && (keysOnly || passes(r.values, extra)))
                    buf.push_back(std::move(r));
            // The new buffer may be empty after filtering; going round again then reads the next
            // page or finds the end.
            continue;
        }
        bool haveDb = bi < buf.size();
        bool havePend = pi < pend.size();
        if (!haveDb && !havePend)
            break;
        if (haveDb && (!havePend || before(buf[bi], pend[pi])))
            out.push_back(std::move(buf[bi++]));
        else
            out.push_back(std::move(pend[pi++]));
    }
    // Also true when exactly n rows came out and both streams are used up, which spares the caller
    // another read.
    if (reachedEnd)
        *reachedEnd = int(out.size()) < n || (dbEnd && bi == buf.size() && pi == pend.size());
    return out;
}

// Reads one row by id with all its fields as stored now, ignoring pending edits and the filter. No
// row and a clear error means that it does not exist; no row and an error means that the read
// failed. Callers that tell these apart must clear the error first.
std::optional<CursorImpl::Row> CursorImpl::readRow(qint64 rid)
{
    EngineError e;
    QSqlQuery* q = conn().run(sql.selectByRid(), {QVariant::fromValue<qlonglong>(rid)}, &e);
    if (!q) {
        fail(e);
        return std::nullopt;
    }
    std::optional<Row> out;
    if (q->next()) {
        Row r;
        r.rid = q->value(0).toLongLong();
        r.ver = q->value(1).toLongLong();
        for (int i = 0; i < def->fields.size(); ++i)
            r.values.append(FieldCodec::fromSql(def->fields[i], q->value(i + 2)));
        out = std::move(r);
    } else if (!conn().rowsComplete(*q, sql.selectByRid(), &e)) {
        q->finish();
        fail(e);
        return std::nullopt;
    }
    q->finish();
    return out;
}

// A field number outside the table gives a bare Value. With no current row, and for a secret field
// even on a row, the result is the field's empty value.
Value CursorImpl::value(int field) const
{
    if (field < 0 || field >= def->fields.size())
        return Value();
    if (!hasRow() || def->fields[field].secret)
        return def->fields[field].emptyValue();
    return shown(rowValues(win[cur]), field);
}

// Shrinks the window to this one row and forgets both ends, so that next() and prev() read on from
// its bound in the present order. r must not refer into win, which is cleared first; callers pass
// a copy.
void CursorImpl::placeOn(const Row& r)
{
    win.clear();
    win.push_back(r);
    cur = 0;
    eofFlag = bofFlag = false;
    winAtStart = winAtEnd = false;
}

// The state after a search without a match: no current row, at the end, from where prev() goes to
// the last row.
void CursorImpl::placeAtEnd()
{
    win.clear();
    cur = 0;
    eofFlag = true;
    bofFlag = false;
    winAtStart = false;
    winAtEnd = true;
}

// For when the neighbours in the window may no longer be in the right order; only the current row
// is kept and the rest is read again by the next move.
void CursorImpl::rebuildAroundCurrent()
{
    if (needTop)
        return; // nothing read yet: the first use reads in the new order
    if (hasRow()) {
        Row r = win[cur];
        placeOn(r);
    }
}

void CursorImpl::trimWindow()
{
    if (int(win.size()) <= MaxWindow)
        return;
    int excess = int(win.size()) - MaxWindow;
    // With 1400 rows and the pointer at 1300, the first 200 go and the pointer becomes 1100. The
    // flag of the shortened end is cleared, so a walk back that way reads the rows again.
    if (cur > int(win.size()) / 2) {
        win.erase(win.begin(), win.begin() + excess);
        cur -= excess;
        winAtStart = false;
    } else {
        win.erase(win.end() - excess, win.end());
        winAtEnd = false;
    }
}

// In buffer modes 2 and 3 a changed row is written before the pointer leaves it. When the write
// fails the caller has to call off its move, so the row and its edits stay current. A rowHolds
// above zero suspends this writing.
bool CursorImpl::leaveRow()
{
    if ((bufferMode == 2 || bufferMode == 3) && rowHolds == 0 && hasRow() && pending.count(win[cur].rid))
        return commit(false);
    return true;
}

// To be called before pending or the window changes, so that the session can note the state as it
// was while a transaction runs. In-memory cursors take no part in this.
void CursorImpl::touch()
{
    if (!memory && session.inTransaction())
        session.rememberCursorState(q);
}

// Writes a changed current row first where the buffer mode asks for it, then replaces the window
// with the first page. An empty result sets the flags of both ends.
bool CursorImpl::goTop()
{
    needTop = false;
    if (!leaveRow())
        return false;
    ok();
    bool end = false;
    auto rows = fetch(false, std::nullopt, FirstPage, nullptr, &end);
    win.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    cur = 0;
    winAtStart = true;
    winAtEnd = end;
    eofFlag = bofFlag = win.empty();
    return !win.empty();
}

bool CursorImpl::goBottom()
{
    needTop = false;
    if (!leaveRow())
        return false;
    ok();
    bool end = false;
    // Read backward, the rows arrive last first and are turned round below; the end that this read
    // reaches is the start of the table.
    auto rows = fetch(true, std::nullopt, FirstPage, nullptr, &end);
    win.clear();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        win.push_back(std::move(*it));
    cur = int(win.size()) - 1;
    winAtEnd = true;
    winAtStart = end;
    eofFlag = bofFlag = win.empty();
    if (win.empty())
        cur = 0;
    return !win.empty();
}

bool CursorImpl::next()
{
    if (eofFlag)
        return false;
    if (!hasRow())
        return goTop();
    bofFlag = false;
    // The current row may have been deleted or edited out of the filter. It stays until the
    // pointer moves, as the place to go on from, and leaves the window with this move.
    bool dropCur = !visible(win[cur], nullptr);
    if (cur + 1 >= int(win.size()) && !winAtEnd) {
        bool end = false;
        // Read before the current row is dropped, since that row can be the last of the window and
        // so supply the bound.
        auto rows = fetch(false, boundOf(win.back()), walkPage(win.size(), conn().isPostgres()), nullptr, &end);
        for (auto& r : rows)
            win.push_back(std::move(r));
        if (end)
            winAtEnd = true;
    }
    // After the erase the following row has slid into cur, so the pointer must not advance as
    // well.
    if (dropCur)
        win.erase(win.begin() + cur);
    else
        ++cur;
    if (cur >= int(win.size())) {
        eofFlag = true;
        cur = int(win.size());
        return false;
    }
    trimWindow();
    return true;
}

// From beyond the end, the step back lands on the last row.
bool CursorImpl::prev()
{
    if (eofFlag)
        return goBottom();
    if (!hasRow())
        return goBottom();
    bool dropCur = !visible(win[cur], nullptr);
    if (cur == 0 && !winAtStart) {
        bool end = false;
        auto rows = fetch(true, boundOf(win.front()), walkPage(win.size(), conn().isPostgres()), nullptr, &end);
        // Rows come nearest first, so pushing each to the front restores the order. With 200 rows
        // put in front, the pointer at 0 moves to 200 to stay on its row.
        for (auto& r : rows)
            win.push_front(std::move(r));
        cur += int(rows.size());
        if (end)
            winAtStart = true;
    }
    // At the first row the pointer stays where it is, with the start flag set and false returned.
    // If that row is itself gone, the next one takes its place, or the end state when none is
    // left.
    if (cur == 0) {
        bofFlag = true;
        if (dropCur) {
            win.erase(win.begin());
            if (win.empty()) {
                eofFlag = true;
                cur = 0;
            }
        }
        return false;
    }
    if (dropCur)
        win.erase(win.begin() + cur);
    --cur;
    trimWindow();
    return true;
}

// Moves row by row and stops at either end, returning false there. With n at 0 the pointer stays
// but its neighbours are dropped, so later moves read them afresh.
bool CursorImpl::skip(qint64 n)
{
    if (!leaveRow())
        return false;
    ok();
    if (n == 0) {
        rebuildAroundCurrent();
        return hasRow();
    }
    bool moved = true;
    for (qint64 i = 0; i < n && moved; ++i)
        moved = next();
    for (qint64 i = 0; i > n && moved; --i)
        moved = prev();
    return moved;
}

// Looks for the id in the window, then in pending, then in the database. The filter is not asked,
// so a row outside it can become current.
bool CursorImpl::goRecord(qint64 recno)
{
    needTop = false;
    if (!leaveRow())
        return false;
    ok();
    auto it = pending.find(recno);
    if (it != pending.end() && it->second.state == Cursor::RowState::Deleted)
        return fail({EngineError::Code::NoCurrentRow, QStringLiteral("Zapis %1 je obrisan.").arg(recno)});
    // a row of the window: the window stays
    for (int i = 0; i < int(win.size()); ++i) {
        if (win[i].rid == recno && !win[i].ghost) {
            // the current row asked for again: read as stored now
            if (i == cur && hasRow() && it == pending.end() && recno > 0) {
                auto fresh = readRow(recno);
                if (!fresh) {
                    // A failed read keeps the row as it was; only a row that is really missing
                    // turns into a ghost, from which a move can still go on.
                    if (!error.ok())
                        return false;
                    win[i].ghost = true;
                    return fail({EngineError::Code::NoCurrentRow, QStringLiteral("Zapis %1 ne postoji.").arg(recno)});
                }
                win[i] = *fresh;
            }
            cur = i;
            eofFlag = bofFlag = false;
            return true;
        }
    }
    if (it != pending.end()) {
        placeOn(Row{recno, it->second.ver, it->second.current, false});
        return true;
    }
    // Stored ids are positive, and an appended row gives up its temporary id once written, so an
    // id like this without a pending entry names no row.
    if (recno <= 0)
        return fail({EngineError::Code::NoCurrentRow, QStringLiteral("Zapis %1 ne postoji.").arg(recno)});
    auto r = readRow(recno);
    if (!r)
        return error.ok() ? fail({EngineError::Code::NoCurrentRow, QStringLiteral("Zapis %1 ne postoji.").arg(recno)}) : false;
    placeOn(*r);
    return true;
}

// Places the pointer on the first row from the bound on that passes locateCond; no bound means
// from the top. The error must be clear on entry, as a leftover one would be taken for a failed
// read.
bool CursorImpl::locateFrom(const std::optional<Bound>& from)
{
    needTop = false;
    bool end = false;
    auto rows = fetch(false, from, 1, &locateCond, &end);
    if (!error.ok())
        return false;
    if (rows.empty()) {
        placeAtEnd();
        return false;
    }
    placeOn(rows.front());
    return true;
}

// Finds the first row in the tag's ascending order that matches the key, whatever the cursor's own
// order is. A text key is cut into parts by field width, and the last part may be shorter and then
// matches as a prefix. Any other key is compared with the tag's first field only. No match puts
// the pointer at the end and returns false without an error.
bool CursorImpl::seek(const Value& key, const TagDef* t)
{
    if (!t)
        return fail({EngineError::Code::UnknownTag, QStringLiteral("Tablica %1 nema zadani indeks za traženje.").arg(alias)});
    if (!leaveRow())
        return false;
    ok();
    needTop = false;
    const QList<int>& fields = t->fields;
    Bound b;
    // A row equal to the key parts has to count as found, not be passed over.
    b.inclusive = true;
    QList<Value> parts; // key parts at full width (text) for the match
    if (key.isText()) {
        QString k = key.text();
        if (!FieldCodec::isValidText(k)) { // no row holds such a text
            placeAtEnd();
            return fail({EngineError::Code::BadValue, QStringLiteral("Ključ traženja sadrži nedopušteni znak.")});
        }
        qsizetype pos = 0;
        for (int fi : fields) {
            const FieldDef& f = def->fields[fi];
            if (f.type != FieldType::Character || pos >= k.size())
                break;
            // With fields of width 4 and 6, the key "0012AB" gives "0012" and "AB". The second
            // part is shorter than its field, so the cutting ends there and every value starting
            // with "AB" will match.
            QString part = k.mid(pos, f.width);
            pos += part.size();
            parts.append(part);
            b.key.append(part);
            if (part.size() < f.width)
                break;
        }
        // The tag's first field is not text, so no part could be cut from the key.
        if (!k.isEmpty() && parts.isEmpty())
            return fail({EngineError::Code::BadValue, QStringLiteral("Ključ traženja nije iste vrste kao indeks %1.").arg(t->name)});
    } else {
        EngineError e;
        auto v = FieldCodec::assign(def->fields[fields[0]], key, &e);
        if (!v || key.isEmptyKind())
            return fail(e.ok() ? EngineError{EngineError::Code::BadValue, QStringLiteral("Neispravan ključ traženja.")} : e);
        parts.append(*v);
        b.key.append(*v);
    }
    bool end = false;
    // One row is enough: it is the lowest one not below the key, and if it does not match, none
    // does. An empty text key has no parts and no bound, so it finds the tag's first row.
    auto rows = fetch(false, b.key.isEmpty() ? std::nullopt : std::optional<Bound>(b), 1, nullptr, &end, &fields, false);
    if (!error.ok())
        return false;
    bool found = false;
    if (!rows.empty()) {
        const auto& v = rowValues(rows.front());
        found = true;
        for (int k = 0; k < parts.size() && found; ++k) {
            const FieldDef& f = def->fields[fields[k]];
            if (f.type == FieldType::Character)
                found = v[fields[k]].text().startsWith(parts[k].text());
            else
                found = FieldCodec::compare(f, v[fields[k]], parts[k]) == 0;
        }
    }
    if (!found) {
        placeAtEnd();
        return false;
    }
    placeOn(rows.front());
    return true;
}

// Lets the database count when SQL alone decides, then corrects the number for pending edits;
// otherwise walks the rows in pages. A failed count statement gives 0, a failed walk the number
// reached so far, both with the error set.
qint64 CursorImpl::count(const RowFilter& cond)
{
    ok();
    if (cond.isEmpty() && (filter.isEmpty() || sqlDecides())) {
        QVariantList params;
        const QString where = whereOf(nullptr, &params);
        EngineError e;
        QSqlQuery* qq = conn().run(sql.count(where), params, &e);
        if (!qq) {
            fail(e);
            return 0;
        }
        qint64 n = qq->next() ? qq->value(0).toLongLong() : 0;
        qq->finish();
        // stored rows counted by their stored values; pending ones by what they hold now
        for (const auto& [rid, p] : pending) {
            if (rid > 0 && passes(p.original, nullptr))
                --n;
            if (p.state != Cursor::RowState::Deleted && passes(p.current, nullptr))
                ++n;
        }
        // A row changed elsewhere since it was read can be taken away here without having been
        // counted.
        return std::max<qint64>(n, 0);
    }
    qint64 n = 0;
    std::optional<Bound> from;
    while (true) {
        bool end = false;
        auto rows = fetch(false, from, ScanPage, &cond, &end);
        n += qint64(rows.size());
        if (end || rows.empty() || !error.ok())
            break;
        // rows.back() is the last row that passed, so the next page goes on right after it.
        from = boundOf(rows.back());
    }
    return n;
}

// Puts the converted value into the row's pending entry; the window's copy keeps the values as
// read. In buffer mode 1 the edit is written at once.
bool CursorImpl::setValue(int field, const Value& v)
{
    if (field < 0 || field >= def->fields.size())
        return fail({EngineError::Code::UnknownField, QStringLiteral("Tablica %1 nema traženo polje.").arg(alias.toUpper())});
    if (!hasRow())
        return fail({EngineError::Code::NoCurrentRow, QStringLiteral("Nema tekućeg zapisa u %1.").arg(alias.toUpper())});
    if (!mayChange())
        return false;
    EngineError e;
    auto nv = FieldCodec::assign(def->fields[field], v, &e);
    if (!nv)
        return fail(e);
    ok();
    touch();
    Row& r = win[cur];
    auto it = pending.find(r.rid);
    // The first edit copies the values twice: the original stays as read and the current takes the
    // edits. commitRids() compares the two to find the fields to write, with the version noted
    // here as the one it expects.
    if (it == pending.end())
        it = pending.emplace(r.rid, Pending{Cursor::RowState::Changed, r.ver, r.values, r.values}).first;
    it->second.current[field] = *nv;
    // A new key value can move the row, so its old neighbours are dropped. This replaces the
    // window, and r must not be used after it.
    if (keyFields.contains(field))
        rebuildAroundCurrent();
    if (bufferMode == 1)
        return writeNow(win[cur].rid);
    return true;
}

// Adds a row that exists only in pending until it is committed, filled with the fields' defaults,
// and makes it current.
bool CursorImpl::append()
{
    if (!mayChange())
        return false;
    needTop = false;
    if (!leaveRow())
        return false;
    ok();
    touch();
    QList<Value> values;
    values.reserve(def->fields.size());
    for (const auto& f : def->fields) {
        // This one default is asked for from the database at each append; the others are taken as
        // literals.
        if (f.defaultExpr.trimmed().compare(u"NEWID()", Qt::CaseInsensitive) == 0)
            values.append(FieldCodec::assign(f, session.database().newId(session.connection()), nullptr).value_or(f.emptyValue()));
        else
            values.append(f.literalDefault());
    }
    // Temporary ids run -1, -2 and so on, which keeps them apart from stored ids and preserves the
    // order of appending.
    qint64 rid = -(++appendSeq);
    pending.emplace(rid, Pending{Cursor::RowState::Appended, 0, values, values});
    placeOn(Row{rid, 0, values, false});
    // With no key fields and ascending order the newest appended row is the last one. In other
    // orders rows may follow it, so the end is left open.
    winAtEnd = keyFields.isEmpty() && !descending;
    if (bufferMode == 1)
        return writeNow(rid);
    return true;
}

// Marks the current row as deleted but leaves it in the window as a ghost, so that the next move
// knows where to start.
bool CursorImpl::deleteCurrent()
{
    if (!hasRow())
        return fail({EngineError::Code::NoCurrentRow, QStringLiteral("Nema tekućeg zapisa u %1.").arg(alias.toUpper())});
    if (!mayChange())
        return false;
    ok();
    touch();
    Row& r = win[cur];
    auto it = pending.find(r.rid);
    if (it != pending.end() && it->second.state == Cursor::RowState::Appended) {
        // An appended row was never stored, so dropping its entry is all the deletion needs. Its
        // edited values go into the window first, because the bound for the next move can no
        // longer find them in pending.
        r.values = it->second.current;
        pending.erase(it);
        r.ghost = true;
        return true;
    }
    if (it == pending.end())
        it = pending.emplace(r.rid, Pending{Cursor::RowState::Deleted, r.ver, r.values, r.values}).first;
    else
        it->second.state = Cursor::RowState::Deleted;
    // The deletion of a stored row waits in pending with the version last read, which the commit
    // checks.
    r.ghost = true;
    if (bufferMode == 1)
        return writeNow(r.rid);
    return true;
}

// Marks the rows that pass both the filter and cond as deleted, a page at a time, and returns
// their number. The ids of stored rows go to deleted when it is given; appended ones have no
// stored id and just vanish.
qint64 CursorImpl::deleteWhere(const RowFilter& cond, QList<qint64>* deleted)
{
    if (!mayChange())
        return 0;
    ok();
    touch();
    qint64 n = 0;
    std::optional<Bound> from;
    qint64 curRid = hasRow() ? win[cur].rid : 0;
    QSet<qint64> gone;
    while (true) {
        bool end = false;
        auto rows = fetch(false, from, ScanPage, &cond, &end);
        if (!error.ok())
            return n;
        // The bound holds copies of the key and the id, so the walk can go on after a row that is
        // deleted below.
        if (!rows.empty())
            from = boundOf(rows.back());
        for (auto& r : rows) {
            auto it = pending.find(r.rid);
            if (it != pending.end() && it->second.state == Cursor::RowState::Appended)
                pending.erase(it);
            else if (it != pending.end())
                it->second.state = Cursor::RowState::Deleted;
            else
                pending.emplace(r.rid, Pending{Cursor::RowState::Deleted, r.ver, r.values, r.values});
            gone.insert(r.rid);
            if (deleted && r.rid > 0)
                deleted->append(r.rid);
            ++n;
        }
        if (end || rows.empty())
            break;
    }
    // deleted rows leave the window; the current row stays as it is until the pointer moves
    for (int i = int(win.size()) - 1; i >= 0; --i) {
        if (!gone.contains(win[i].rid))
            continue;
        if (win[i].rid == curRid && i == cur) {
            win[i].ghost = true;
            continue;
        }
        win.erase(win.begin() + i);
        if (i < cur)
            --cur;
    }
    // In mode 1 the marked rows are written together in one commit, not one by one.
    if (bufferMode == 1 && n > 0)
        commit(true);
    return n;
}

// Gives up the pending edits of the listed rows; ids without any are skipped.
bool CursorImpl::revertRids(const QList<qint64>& rids)
{
    ok();
    touch();
    qint64 curRid = hasRow() ? win[cur].rid : 0;
    bool curGone = false;
    for (qint64 rid : rids) {
        auto it = pending.find(rid);
        if (it == pending.end())
            continue;
        if (rid == curRid && it->second.state == Cursor::RowState::Appended)
            curGone = true;
        pending.erase(it);
    }
    // The current row existed only in pending, so there is nothing left to stand on and the
    // pointer goes to the top.
    if (curGone) {
        goTop();
        return true;
    }
    // Rows given back may belong elsewhere in the order, so the window is rebuilt even when the
    // current row was not in the list. Only a listed current row is read again.
    if (hasRow()) {
        Row r = win[cur];
        if (r.rid > 0)
            r.ghost = false;
        placeOn(rids.contains(r.rid) ? readAgain(r) : r);
    }
    return true;
}

// Appended rows have nothing stored to read and come back as they are. When the read fails, the
// given values are kept and the error is left set.
CursorImpl::Row CursorImpl::readAgain(Row r)
{
    // a change given up: the row as stored now, another workstation's change included
    if (r.rid <= 0)
        return r;
    if (auto fresh = readRow(r.rid))
        return *fresh;
    if (error.ok())
        r.ghost = true; // deleted on another workstation meanwhile
    return r;
}

// Adds a tag to the cursor's own table definition, replacing one of the same name.
bool CursorImpl::indexOn(const QString& name, const QString& key, bool desc)
{
    if (!memory || !ownDef)
        return fail({EngineError::Code::UnknownTag, QStringLiteral("Indeks se može dodati samo radnoj tablici.")});
    TagDef t;
    t.name = name.trimmed().toLower();
    t.expression = key;
    t.descending = desc;
    QString err;
    // The key is parsed before the list is touched, so a bad one leaves an existing tag of that
    // name in place.
    if (t.name.isEmpty() || !ownDef->parseTagKey(key, &t.fields, &err))
        return fail({EngineError::Code::UnknownField, err.isEmpty() ? QStringLiteral("Neispravan indeks.") : err});
    const TagDef* keepTag = tag;
    // tag points into the list that changes below; its name has to be copied now, to find the tag
    // again afterwards.
    QString keepName = tag ? tag->name : QString();
    ownDef->tags.removeIf([&](const TagDef& x) { return x.name == t.name; });
    ownDef->tags.append(t);
    tag = keepName.isEmpty() ? nullptr : ownDef->tag(keepName); // the list may have moved
    Q_UNUSED(keepTag);
    ok();
    return true;
}

// Writes one field of the current stored row straight to the database, past the buffer, while the
// row's other edits stay pending. Rows that are appended or marked deleted are refused, as there
// is no stored row to update or it is about to go.
bool CursorImpl::writeField(int field, const Value& v)
{
    if (field < 0 || field >= def->fields.size())
        return fail({EngineError::Code::UnknownField, QStringLiteral("Tablica %1 nema traženo polje.").arg(alias.toUpper())});
    if (!hasRow() || win[cur].ghost)
        return fail({EngineError::Code::NoCurrentRow, QStringLiteral("Nema tekućeg zapisa u %1.").arg(alias.toUpper())});
    if (!mayChange())
        return false;
    const qint64 rid = win[cur].rid;
    auto it = pending.find(rid);
    if (rid < 0 || (it != pending.end() && it->second.state != Cursor::RowState::Changed))
        return fail({EngineError::Code::NoCurrentRow,
                     QStringLiteral("Tekući zapis u %1 nije spremljen.").arg(alias.toUpper())});
    EngineError e;
    auto nv = FieldCodec::assign(def->fields[field], v, &e);
    if (!nv)
        return fail(e);
    ok();
    // The update is given the version last read for this row, so a change made elsewhere since
    // then makes it affect no row.
    const qint64 ver = it != pending.end() ? it->second.ver : win[cur].ver;
    SqlConnection& c = conn();
    QSqlQuery* qq = c.run(sql.update({field}),
                          {FieldCodec::toSql(def->fields[field], *nv), QVariant::fromValue<qlonglong>(rid),
                           QVariant::fromValue<qlonglong>(ver)},
                          &e);
    if (!qq || qq->numRowsAffected() != 1)
        return fail(qq ? conflictError(alias) : e);
    touch();
    Row& r = win[cur];
    r.values[field] = *nv;
    // The write takes the stored row from, say, version 4 to 5. The copies here must follow, or
    // the next commit of this row would be reported as a conflict.
    r.ver = ver + 1;
    if (it != pending.end()) {
        Pending& p = it->second;
        // Set on both sides, so the commit does not see this field as changed. An earlier unsaved
        // edit of the same field gives way to the new value.
        p.original[field] = *nv;
        p.current[field] = *nv;
        p.ver = ver + 1;
        // No other edit is left in the row, so it has nothing more to save.
        if (p.original == p.current)
            pending.erase(it);
    }
    if (keyFields.contains(field))
        rebuildAroundCurrent();
    return true;
}

// The immediate writing of buffer mode 1. When it fails, the edit is given up instead of staying
// pending, and a stored row is shown again as the database has it.
bool CursorImpl::writeNow(qint64 rid)
{
    if (!pending.count(rid))
        return true;
    // commit(false) writes the current row, which is the one changed
    bool okay = commit(false);
    if (!okay) {
        pending.erase(rid);
        rebuildAroundCurrent();
        if (hasRow() && win[cur].rid == rid) {
            if (auto r = readRow(rid))
                placeOn(*r);
        }
    }
    return okay;
}

// Writes all pending rows or only the current one. With nothing pending the list is empty and the
// result is true.
bool CursorImpl::commit(bool allRows)
{
    std::vector<qint64> rids;
    if (allRows) {
        for (const auto& [rid, p] : pending)
            rids.push_back(rid);
    } else if (hasRow() && pending.count(win[cur].rid)) {
        rids.push_back(win[cur].rid);
    }
    return commitRids(std::move(rids));
}

// Writes the given rows as one unit. Pending and the window stay as they are until the transaction
// is committed or the savepoint released, so a failure leaves all the edits pending for another
// attempt. Ids without a pending entry and duplicates are dropped first.
bool CursorImpl::commitRids(std::vector<qint64> rids)
{
    ok();
    // stored rows first, then appended rows in the order appended
    std::erase_if(rids, [this](qint64 r) { return !pending.count(r); });
    std::sort(rids.begin(), rids.end(), [](qint64 a, qint64 b) { return compareRid(a, b) < 0; });
    rids.erase(std::unique(rids.begin(), rids.end()), rids.end());
    if (rids.empty())
        return true;
    touch();
    SqlConnection& c = conn();
    // one row of an in-memory cursor outside a transaction: its one statement is its
    // own transaction (no other connection shares that database, nothing waits)
    const bool alone = memory && rids.size() == 1 && !c.inTransaction();
    // Without a running transaction the call opens its own; inside one it sets a savepoint, so
    // that a failure undoes only the statements of this call and leaves the outer transaction
    // open.
    const bool ownTx = !c.inTransaction() && !alone;
    static int savepointSerial = 1000;
    // The counter is shared by all cursors, so savepoints that are open at the same time get
    // different numbers.
    const int sp = ++savepointSerial;
    EngineError e;
    if (!alone && (ownTx ? !c.begin(&e) : !c.savepoint(sp, &e)))
        return fail(e);
    std::vector<std::pair<qint64, qint64>> inserted; // temporary id -> stored id
    QSet<qint64> unchanged;
    bool okay = true;
    for (qint64 rid : rids) {
        Pending& p = pending.at(rid);
        QSqlQuery* qq = nullptr;
        if (p.state == Cursor::RowState::Appended) {
            QVariantList params;
            for (int i = 0; i < def->fields.size(); ++i)
                params << FieldCodec::toSql(def->fields[i], p.current[i]);
            // The insert yields one result row with the stored id, so a missing row counts as a
            // failure too.
            qq = c.run(sql.insert(), params, &e);
            if (!qq || !qq->next()) {
                okay = false;
                if (qq)
                    qq->finish();
                break;
            }
            inserted.emplace_back(rid, qq->value(0).toLongLong());
            qq->finish();
        } else if (p.state == Cursor::RowState::Deleted) {
            qq = c.run(sql.deleteRow(), {QVariant::fromValue<qlonglong>(rid), QVariant::fromValue<qlonglong>(p.ver)}, &e);
            // No row affected means that the id no longer exists with the expected version. A
            // statement that did not run keeps its own error in e.
            if (!qq || qq->numRowsAffected() != 1) {
                if (qq)
                    e = conflictError(alias);
                okay = false;
                break;
            }
        } else {
            QList<int> changed;
            for (int i = 0; i < def->fields.size(); ++i)
                if (!(p.current[i] == p.original[i]))
                    changed.append(i);
            if (changed.isEmpty()) {
                unchanged.insert(rid); // nothing to write: the version stays
                continue;
            }
            QVariantList params;
            for (int i : changed)
                params << FieldCodec::toSql(def->fields[i], p.current[i]);
            // The update takes the new values in field order, then the id, then the expected
            // version.
            params << QVariant::fromValue<qlonglong>(rid) << QVariant::fromValue<qlonglong>(p.ver);
            qq = c.run(sql.update(changed), params, &e);
            if (!qq || qq->numRowsAffected() != 1) {
                if (qq)
                    e = conflictError(alias);
                okay = false;
                break;
            }
        }
    }
    // Takes the errors of the rollbacks, so that the caller gets the one that caused the failure.
    EngineError ignored;
    if (!okay) {
        if (ownTx)
            c.rollback(&ignored);
        else if (!alone)
            c.rollbackTo(sp, &ignored);
        return fail(e);
    }
    if (!alone && (ownTx ? !c.commit(&e) : !c.release(sp, &e))) {
        if (ownTx)
            c.rollback(&ignored);
        return fail(e);
    }
    // the buffers now hold what was written
    QHash<qint64, qint64> newIds;
    for (auto [from, to] : inserted)
        newIds.insert(from, to);
    const qint64 curRid = hasRow() ? win[cur].rid : 0;
    for (qint64 rid : rids) {
        // Copied, because the entry is erased before its values are moved into the window.
        Pending p = pending.at(rid);
        pending.erase(rid);
        qint64 stored = newIds.value(rid, rid);
        for (int i = int(win.size()) - 1; i >= 0; --i) {
            Row& r = win[i];
            if (r.rid != rid)
                continue;
            if (p.state == Cursor::RowState::Deleted) {
                // A deleted current row stays as a ghost until the pointer moves; others leave the
                // window, and the pointer shifts when they stood before it.
                if (!(i == cur && rid == curRid))
                    win.erase(win.begin() + i);
                if (i < cur)
                    --cur;
                continue;
            }
            // An appended row takes its stored id here, for example -1 becomes 358. The version
            // must equal the one now in the table: 1 after an insert, one more after an update,
            // the same when nothing was written.
            r.rid = stored;
            r.values = p.current;
            r.ver = p.state == Cursor::RowState::Appended ? 1 : (unchanged.contains(rid) ? p.ver : p.ver + 1);
        }
    }
    if (!memory) {
        // Rows without a real change sent no statement, so they are not counted as written.
        session.database().noteWritten(qint64(rids.size()) - unchanged.size());
        // Inside an outer transaction this is left out, since the writes are not final yet.
        if (ownTx)
            session.database().refreshStatistics();
    }
    return true;
}

// Drops the pending edits of all rows or of the current one, and reads the current row again if it
// had any.
bool CursorImpl::revert(bool allRows)
{
    ok();
    touch();
    if (!hasRow() && !allRows)
        return true;
    qint64 curRid = hasRow() ? win[cur].rid : 0;
    bool curAppended = false;
    // Has to be found out before the entries are erased below.
    const bool reverted = pending.count(curRid) > 0;
    if (allRows) {
        curAppended = curRid < 0 && pending.count(curRid);
        pending.clear();
    } else {
        auto it = pending.find(curRid);
        if (it != pending.end()) {
            curAppended = it->second.state == Cursor::RowState::Appended;
            pending.erase(it);
        }
    }
    // The current row was never stored, whether still pending or already deleted as a ghost, so
    // the pointer goes to the top. Its entry is gone by now, or the leaveRow() in goTop() could
    // write it in buffer modes 2 and 3.
    if (curAppended || (hasRow() && win[cur].ghost && curRid < 0)) {
        goTop();
        return true;
    }
    if (hasRow()) {
        Row r = win[cur];
        r.ghost = false;
        placeOn(reverted ? readAgain(r) : r);
    } else {
        win.clear();
        winAtStart = winAtEnd = false;
    }
    return true;
}

// Drops the neighbours, so that later moves read them afresh, and reads the current row again.
void CursorImpl::refresh()
{
    ok();
    if (!hasRow()) {
        win.clear();
        winAtStart = winAtEnd = false;
        return;
    }
    Row r = win[cur];
    // A row with pending edits is not read again: it keeps its old version, by which the commit
    // notices a change made elsewhere.
    if (r.rid > 0 && !pending.count(r.rid) && !r.ghost) {
        if (auto fresh = readRow(r.rid))
            r = *fresh;
        else if (error.ok())
            r.ghost = true; // deleted on another workstation
    }
    placeOn(r);
}

// Empties the table with one statement, past the buffer and without version checks. Unsaved edits,
// appended rows included, are dropped once the statement has succeeded.
bool CursorImpl::zap()
{
    if (!mayChange())
        return false;
    needTop = false;
    ok();
    touch();
    SqlConnection& c = conn();
    EngineError e;
    if (!c.run(sql.deleteAll(), {}, &e))
        return fail(e);
    pending.clear();
    win.clear();
    cur = 0;
    eofFlag = bofFlag = true;
    // The table is known to be empty, so neither end needs another read.
    winAtStart = winAtEnd = true;
    return true;
}

// Copies the edits, the append counter and the current row, but not the rest of the window, which
// restore() leaves to be read again.
CursorImpl::Snapshot CursorImpl::snapshot() const
{
    Snapshot s;
    s.pending = pending;
    s.appendSeq = appendSeq;
    if (hasRow())
        s.row = win[cur];
    s.eof = eofFlag;
    s.bof = bofFlag;
    return s;
}

void CursorImpl::restore(const Snapshot& s)
{
    pending = s.pending;
    // Goes back together with pending, so that the next temporary id follows the ones in the
    // restored entries.
    appendSeq = s.appendSeq;
    if (s.row) {
        placeOn(*s.row);
        // Set after placeOn(), which clears the flags of both ends.
        bofFlag = s.bof;
    } else {
        win.clear();
        cur = 0;
        eofFlag = s.eof;
        bofFlag = s.bof;
        winAtStart = winAtEnd = false;
    }
}

} // namespace platform
