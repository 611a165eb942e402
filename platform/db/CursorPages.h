#pragma once
// Pages of an open alias for a view that shows a large table a window at a time.
// Rows are read by keyset in the cursor's current order and filter, forward and
// back, one query a page, without moving the record pointer or dropping the
// cursor's window. Rows with pending changes come with their current values, in
// the place those values give them; rows deleted in the session are left out.
//
// Where a row stands in the order and how many rows there are cost a scan to know
// exactly; these give estimates from a few index look-ups instead (exact for small
// counts and short distances), so that a jump to any place reads a few pages.

#include "platform/db/Cursor.h"

#include <QHash>
#include <functional>
#include <optional>

namespace platform {

class CursorPages {
public:
    struct Row {
        qint64 recno = 0;
        QList<Value> values;   // every field, as this session sees it
        qint64 version = 0;    // of the stored row the values are; 0 where they are not it whole
    };
    // Rows a view holds from this cursor's table, by record number (see read()).
    using Held = QHash<qint64, Row>;
    struct Page {
        QList<Row> rows;       // in the cursor's order, also when read backward
        bool atStart = false;  // no row before the first
        bool atEnd = false;    // no row after the last
    };

    // Counts up to this many rows are exact.
    static constexpr qint64 ExactCount = 20'000;

    explicit CursorPages(Cursor& cursor) : c_(cursor) {}

    // Up to n rows after `from`, or before it when backward; from the top (from the
    // bottom when backward) without one. A cursor that has read nothing yet reads
    // its first page here, and stands on its first row. With the rows a view holds,
    // a page whose stored rows are all held at the versions stored is read by row
    // ids and keys alone and takes their values from them.
    Page read(const Row* from, int n, bool backward = false, const Held* held = nullptr);
    // Up to n rows from where the key at `fraction` of the order (0 the first row, 1
    // the last) is estimated to stand; the last rows when the estimate is past them.
    Page readNear(double fraction, int n);
    // Up to n rows from the row at `offset` in the order. The database counts the
    // offset over the rows as stored, so rows with pending changes (and rows the
    // filter's predicate leaves out) make it approximate; between() gives the place.
    // A scan of `offset` rows: for small offsets.
    Page readAt(qint64 offset, int n);
    // The current row, when there is one.
    std::optional<Row> current() const;
    // The current row's place in the order where the cursor's window of rows begins
    // at the first one (known without reading); -1 otherwise.
    qint64 windowPlace() const;

    // Where a row stands in the order, as a fraction estimated from the keys.
    double fractionOf(const Row& row);
    // The rows strictly between `from` (the top without one) and `to`, when there
    // are no more than `cap` of them; -1 otherwise.
    qint64 between(const Row* from, const Row& to, qint64 cap);
    // The number of rows count() gives, estimated from the ends of the row ids where
    // a count would read many rows; `exact` says whether it is the count.
    qint64 estimateCount(bool* exact);
    // The order of two rows: negative when a comes first.
    int compare(const Row& a, const Row& b) const;

    // Runs fn with `row` standing as the current row for everything that reads it
    // (value(), current(), recno()); the pointer is back where it was afterwards.
    void asCurrent(const Row& row, const std::function<void()>& fn);

private:
    Cursor& c_;
};

} // namespace platform
