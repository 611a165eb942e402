#pragma once
// An open alias of a data session: a table of the database, or an in-memory
// cursor with typed fields.
//
// Reading is lazy. Rows come in pages in the current order, paged by the order's
// key (keyset paging), and the cursor keeps only a bounded window of them plus the
// rows with pending changes, so opening a large table costs one page.
//
// Buffering: 1 none (every change is written at once), 3 optimistic row (the
// current row's change is written when the pointer leaves it), 5 optimistic table
// (changes of any number of rows wait for commit() or revert()); 2 and 4 behave as
// 3 and 5. A commit never forces: an UPDATE or DELETE is conditioned on the row
// version read, so a row that another workstation changed or deleted makes the
// commit fail and nothing of that row is written.
//
// Seeing other workstations' commits: rows without pending changes are read again
// whenever their page is fetched again, on refresh() and on every repositioning
// (goTop, goBottom, seek, locate, a new order or filter, goRecord to a row the window
// does not hold). Moves within the window (skip, goRecord to another row it holds)
// keep the window and its rows as read; goRecord(recno()) reads the current row again. Rows with pending changes keep the values this
// session read until they are committed or reverted; the current row reverted is
// read again.
//
// Views that show a large table a window at a time read it through CursorPages,
// which pages by the same keys without moving the record pointer.
//
// Deleted rows are hidden from every read, move, filter and count of the session
// that deleted them. An appended row has a negative record number until it is
// committed; record numbers of stored rows never change.

#include "platform/db/EngineError.h"
#include "platform/db/Record.h"
#include "platform/db/RowFilter.h"

#include <memory>

namespace platform {

class DataSession;
class CursorImpl;

class Cursor {
public:
    enum class RowState { Unchanged, Changed, Appended, Deleted };
    // The rows read when the cursor goes to the top or the bottom: a screen of a grid.
    static constexpr int FirstPage = 40;

    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    const QString& alias() const;
    const TableDef& def() const;
    QString tableName() const;      // the table's name; the cursor's alias for in-memory cursors
    bool isTable() const;
    DataSession& session() const;

    // --- position ---------------------------------------------------------
    bool eof() const;
    bool bof() const;
    bool goTop();
    bool goBottom();
    // Moves n rows (negative: back). Past the end: EOF; before the start: BOF on the
    // first row. Returns false when the move left the rows (EOF or BOF).
    bool skip(qint64 n = 1);
    bool goRecord(qint64 recno);
    qint64 recno() const;           // 0 when there is no current row
    // True while an alias just opened has read nothing: its first use goes to the top.
    bool unread() const;

    // --- order and filter ---------------------------------------------------
    // "" puts the cursor into record order. The current row stays current.
    bool setOrder(const QString& tag, bool descending = false);
    QString order() const;          // lower-case tag name or ""
    bool orderDescending() const;
    // Limits the visible rows; the position is left unchanged (call goTop()).
    void setFilter(RowFilter filter);
    void clearFilter() { setFilter({}); }
    const RowFilter& filter() const;
    // Reading some fields only (an export, a report): the rows read from now on hold
    // these fields and the keys of the order as stored, every other field its empty
    // value (filters that test a field must name it here); while so limited the cursor
    // refuses changes. An empty list reads every field again. The rows read are
    // dropped: the next use goes to the top. Refused while changes are pending.
    bool setReadFields(const QList<int>& fields);
    // Calls fn with every row the filter passes, in order from the first, read from the
    // table a page at a time into one buffer, without moving the cursor (an export, a
    // report); fn returning false ends it. Refused while changes are pending (they
    // would not be seen). False on a fault.
    bool scan(const std::function<bool(const RowView&)>& fn);

    // --- search -------------------------------------------------------------
    // From the top (under filter and order): the first row meeting the condition;
    // EOF and false when there is none.
    bool locate(RowFilter condition);
    // From the row after the current one, with the condition of the last locate.
    bool continueLocate();
    // By the key of a tag (the current order when tag is empty). Text keys match by
    // their beginning; a composite key is the concatenation of its fields at full
    // width. Not found: EOF and false.
    bool seek(const Value& key, const QString& tag = QString());
    // Rows visible under the filter that meet the condition.
    qint64 count(const RowFilter& condition = {});

    // --- the current row ----------------------------------------------------
    Value value(int field) const;   // at EOF/BOF-without-row: the field's empty value
    Value value(QStringView name) const;
    Value oldValue(int field) const; // as read from the database
    // A field marked secret reads as its empty value everywhere above (and in filters);
    // this gives its stored value for the current row (or the one set in this session),
    // for the few callers that check it and never show it.
    Value secret(QStringView name);
    bool setValue(int field, const Value& v);
    bool setValue(QStringView name, const Value& v);
    Record scatter(bool withMemo = true) const;
    bool gather(const Record& r);   // members that name no field are ignored
    const RowView& current() const;

    // Appends a row with its defaults and makes it current.
    bool append();
    bool deleteCurrent();
    // Marks deleted every visible row that meets the condition; returns how many and,
    // when asked, the record numbers of the stored rows it marked.
    qint64 deleteWhere(const RowFilter& condition, QList<qint64>* deleted = nullptr);
    RowState rowState() const;

    // --- buffering ----------------------------------------------------------
    int bufferMode() const;
    bool setBufferMode(int mode);   // refused while changes are pending and the mode narrows
    // Row buffering: while a hold is on, leaving the current row does not write its
    // change (a grid reads its rows through the pointer and puts it back); holds nest.
    void holdRow(bool hold);
    bool hasPendingChanges() const;
    qint64 pendingCount() const;
    // Calls fn with every row that has a pending change and that the filter passes,
    // deleted rows too, without moving the cursor: its state, its values now and, for
    // a stored row, as read (nullptr for an appended one). fn returning false ends it.
    void eachPending(const std::function<bool(RowState, const RowView& now, const RowView* read)>& fn) const;
    // Writes the current row's change (allRows false) or every pending change.
    bool commit(bool allRows = true);
    bool revert(bool allRows = true);
    // Writes one field of the current stored row at once, by its record and the row
    // version read, never forcing: a row that another workstation changed or deleted
    // refuses it (Conflict) and nothing changes. On success the buffer holds the new
    // value and version and keeps the row's other pending edits.
    bool writeField(int field, const Value& v);
    bool writeField(QStringView name, const Value& v);
    // Only the pending changes of the given records (others stay pending).
    bool commitRecords(const QList<qint64>& recnos);
    bool revertRecords(const QList<qint64>& recnos);
    // In-memory cursors: adds an index tag (key as in the schema: "field" or "a+b").
    bool indexOn(const QString& tag, const QString& key, bool descending = false);

    // Drops the cached rows so that they are read again.
    void refresh();
    // Removes every row (in-memory cursors; tables: every row, written at once).
    bool zap();

    const EngineError& lastError() const;

private:
    friend class DataSession;
    friend class CursorImpl;
    friend class CursorPages;
    explicit Cursor(std::unique_ptr<CursorImpl> impl);
    std::unique_ptr<CursorImpl> d;
};

} // namespace platform
