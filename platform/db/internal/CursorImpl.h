#pragma once
// The working parts of a Cursor: the window of rows read, the pending changes and
// the keyset paging over the database.

#include "platform/db/Cursor.h"
#include "platform/db/internal/TableSql.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>

class QSqlQuery;

namespace platform {

class NativeRows;

class SqlConnection;

class CursorImpl {
public:
    struct Row {
        qint64 rid = 0;             // > 0 stored, < 0 appended and not yet committed
        qint64 ver = 0;
        QList<Value> values;        // as read (stored rows) or last known (ghosts)
        bool ghost = false;         // the current row after it was deleted
    };
    struct Pending {
        Cursor::RowState state = Cursor::RowState::Changed;
        qint64 ver = 0;
        QList<Value> original;
        QList<Value> current;
    };
    struct Snapshot {
        std::map<qint64, Pending> pending;
        qint64 appendSeq = 0;
        std::optional<Row> row;
        bool eof = true, bof = true;
    };
    // Where a page starts: after (or at) the key of a row, or at a key prefix.
    struct Bound {
        QList<Value> key;           // values of the first key fields
        std::optional<qint64> rid;  // with the row id: strictly after that row
        bool inclusive = false;
    };

    CursorImpl(DataSession& s, QString alias, std::shared_ptr<const TableDef> def, bool memory, QString sqlName);

    Cursor* q = nullptr;
    DataSession& session;
    QString alias;
    std::shared_ptr<const TableDef> def;
    std::shared_ptr<TableDef> ownDef;   // in-memory cursors may gain tags
    bool memory;
    TableSql sql;
    int bufferMode = 1;
    int rowHolds = 0;     // leaving the row does not write it while above 0

    // The fields read with the rows (sorted); empty: every field. The others hold no
    // value (they show their empty values), and changes are refused.
    QList<int> readFields;
    QList<Value> emptyValues;      // shown for the fields a row read for some fields lacks
    // While set, pages read the row ids, versions and keys alone (see keysDecide()).
    bool keysOnly = false;

    const TagDef* tag = nullptr;
    bool descending = false;
    QList<int> keyFields;
    RowFilter filter;
    RowFilter locateCond;

    std::map<qint64, Pending> pending;
    qint64 appendSeq = 0;

    std::deque<Row> win;
    bool winAtStart = false, winAtEnd = false;
    int cur = -1;
    bool eofFlag = true, bofFlag = true;
    // An alias just opened reads its first page on first use, in whatever order and
    // filter it has by then.
    mutable bool needTop = false;
    void settle() const
    {
        if (needTop) {
            needTop = false;
            const_cast<CursorImpl*>(this)->goTop();
        }
    }
    EngineError error;

    class CurrentRow : public RowView {
    public:
        explicit CurrentRow(const CursorImpl& c) : c_(c) {}
        const TableDef& def() const override { return *c_.def; }
        Value value(int field) const override { return c_.value(field); }
    private:
        const CursorImpl& c_;
    } currentView{*this};

    SqlConnection& conn();
    bool fail(EngineError e);
    // False, with the error, while only some fields are read.
    bool mayChange();
    void ok() { error = EngineError::none(); }

    // values of a row as this session sees them
    const QList<Value>& rowValues(const Row& r) const;
    // A row's value of a field as shown: a field not read (see readFields) shows its
    // empty value.
    const Value& shown(const QList<Value>& values, int field) const
    {
        const Value& v = values[field];
        return v.isEmptyKind() && !readFields.isEmpty() ? emptyValues[field] : v;
    }
    // A row's values as shown (see shown()).
    ValuesRow view(const QList<Value>& values) const
    {
        return ValuesRow(*def, values, readFields.isEmpty() ? nullptr : &emptyValues);
    }
    // The fields a row read for some fields lacks given their empty values.
    void showUnread(QList<Value>& values) const;
    bool visible(const Row& r, const RowFilter* extra) const;
    bool passes(const QList<Value>& values, const RowFilter* extra) const;
    int compareRows(const Row& a, const Row& b) const;
    int compareValues(const QList<Value>& va, qint64 ra, const QList<Value>& vb, qint64 rb) const;
    // The SQL narrowing of the filter (and of `extra`), with its parameters appended.
    QString whereOf(const RowFilter* extra, QVariantList* params) const;
    // The filter's SQL narrowing keeps exactly the rows it passes: SQL may count them.
    bool sqlDecides() const;
    // A page read by its keys alone is the page: every field is read, the filter's
    // SQL decides, and the rows are stored ones (an in-memory cursor's table may be
    // made anew, its row ids with it).
    bool keysDecide() const { return !memory && readFields.isEmpty() && (!filter.test || sqlDecides()); }
    Bound boundOfValues(const QList<Value>& values, qint64 rid) const;
    // The parameters of a bound over `fields`: its key values and, when it has one, the row id.
    void boundParams(const Bound& b, const QList<int>& fields, QVariantList* params) const;
    int compareToBound(const Row& r, const Bound& b) const;
    Bound boundOf(const Row& r) const;

    // Rows beyond the bound in the direction, visible under filter and `extra`.
    std::vector<Row> fetch(bool backward, const std::optional<Bound>& bound, int n, const RowFilter* extra,
                           bool* reachedEnd, const QList<int>* orderFields = nullptr, bool orderDesc = false);
    std::vector<Row> queryPage(bool backward, const std::optional<Bound>& bound, int n, const RowFilter* extra,
                               const QList<int>& fields, bool desc, bool* ok);
    // The statement of a page, run (nullptr on a fault, the error set); `columns` the
    // fields it reads after the row id and version (empty: every field). Given `native`,
    // SQLite's rows come there instead (nullptr returned; *native nullptr on a fault).
    QSqlQuery* runPage(bool backward, const std::optional<Bound>& bound, int n, const RowFilter* extra,
                       const QList<int>& fields, bool desc, QList<int>* columns, QString* text,
                       NativeRows** native = nullptr);
    // After the last row of a page (a QSqlQuery or NativeRows): false, with the error,
    // when the rows were cut short.
    template <class Rows>
    bool pageEnd(Rows& q, const QString& text);
    // Every row under the filter in order, a page at a time, into one buffer.
    bool scan(const std::function<bool(const RowView&)>& fn);
    std::optional<Row> readRow(qint64 rid);
    Row readAgain(Row r);

    bool hasRow() const
    {
        settle();
        return !eofFlag && cur >= 0 && cur < int(win.size());
    }
    Value value(int field) const;
    void placeOn(const Row& r);
    void placeAtEnd();              // not found: EOF with no row
    void rebuildAroundCurrent();
    void trimWindow();
    bool leaveRow();                // row buffering: write the current row before moving
    void touch();                   // remember the buffers for a rollback

    bool goTop();
    bool goBottom();
    bool next();
    bool prev();
    bool skip(qint64 n);
    bool goRecord(qint64 recno);
    bool locateFrom(const std::optional<Bound>& from);
    bool seek(const Value& key, const TagDef* t);
    qint64 count(const RowFilter& cond);

    bool setValue(int field, const Value& v);
    bool append();
    bool deleteCurrent();
    qint64 deleteWhere(const RowFilter& cond, QList<qint64>* deleted);
    bool commit(bool allRows);
    bool commitRids(std::vector<qint64> rids);
    bool revert(bool allRows);
    bool revertRids(const QList<qint64>& rids);
    bool indexOn(const QString& name, const QString& key, bool descending);
    bool writeField(int field, const Value& v);
    bool writeNow(qint64 rid);      // unbuffered change: write the row's pending change
    void refresh();
    bool zap();

    Snapshot snapshot() const;
    void restore(const Snapshot& s);
};

} // namespace platform
