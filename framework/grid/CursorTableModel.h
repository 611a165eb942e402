#pragma once
// The rows of a grid read lazily from an alias of a data session. The model holds a
// slice of the alias's rows, a window of pages around what the grid shows, and the
// view sees only that slice: its rows are the rows held. Every row has a place, its
// position in the alias's order (view row i is place firstHeld() + i); the grid's
// scroll bar spans total(), the count of the rows, estimated where counting would
// read many of them.
//
// hold() brings the slice to the places asked for: page by page (CursorPages, by
// keyset, one query a page) when they are near, from an estimated place when they
// are far; pages at the far side are dropped once the slice holds MaxRows. Reading
// never moves the alias's record pointer. Rows with pending changes are kept by the
// cursor and come back with their page, showing the changes.
//
// Places read from the top, or walked to page by page from there, are exact; so are
// the count and every place of a table of a few thousand rows. A jump far into a
// large table puts the slice where the estimate says; the count and the places are
// put right (placesChanged) as the first or the last row is met, while the rows held
// stay as they are. Row styles (bold, colours) are worked out with the row standing
// as current as it is read.

#include "platform/db/Cursor.h"
#include "platform/db/CursorPages.h"
#include "platform/value/Value.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <algorithm>
#include <deque>
#include <functional>
#include <optional>

namespace platform {
class Cursor;
class DataSession;
}

namespace framework {

class CursorTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PageSize = platform::Cursor::FirstPage;   // the first page: a screen
    static constexpr int NextPage = 200;  // the pages read while the grid moves
    static constexpr int MaxRows = 1000;  // rows held at most (and a page more while reading)
    static constexpr int Reach = 1000;    // places this near are read page by page, farther ones jumped to
    static constexpr int Margin = 100;    // a read for rows not held reads this many beyond them

    struct Style {
        bool bold = false;
        bool struck = false;   // struck through
        QColor fore;   // invalid: the view's own
        QColor back;
    };
    // Called with the row current; may read the session.
    using StyleRule = std::function<Style(const platform::Cursor&)>;

    explicit CursorTableModel(QObject* parent = nullptr);

    // Shows the alias's fields given by index as columns; no alias, no rows.
    void bind(platform::DataSession* session, const QString& alias, const QList<int>& fields);
    void setEditable(bool editable) { editable_ = editable; }
    // The rows the view shows at once: read on each side of a row found far from the
    // rows held (a page without a view).
    void setScreenRows(int rows) { screen_ = std::clamp(rows, 1, int(PageSize)); }
    void setStyleRule(StyleRule rule) { style_ = std::move(rule); }
    platform::Cursor* cursor() const;
    QString alias() const { return alias_; }

    // Forgets the rows held, reads the first page from the top and counts the rows
    // (an estimate for a large table).
    void reload();
    // The same, holding the rows around the alias's current record `recno` where it
    // is known not to stand in the first page (read from there, not from the top).
    void reloadAt(qint64 recno);
    // Reads the row at a place again from the alias (after a cell wrote to it).
    void reloadRow(int place);
    // Holds the places first..last (those that exist).
    void hold(int first, int last);

    // The rows of the alias: the count, or its estimate.
    int total() const { return int(count_); }
    bool countExact() const { return exactCount_; }
    // The places of the rows held are exact.
    bool positionsExact() const { return exactPos_; }
    int firstHeld() const { return int(first_); }
    int heldRows() const { return int(rows_.size()); }
    int pagesRead() const { return pages_; }

    // The view row of a place held, -1 otherwise; and back.
    int viewRow(int place) const;
    int placeOf(int viewRow) const { return int(first_) + viewRow; }
    QModelIndex indexAt(int place, int column) const;
    // The record at a place held; 0 when the place is not held.
    qint64 recnoAt(int place) const;
    // The record at a place, holding it first; 0 when there is none.
    qint64 recordAt(int place);
    // The place of a record held, -1 when it is not held.
    int heldPlaceOf(qint64 recno) const;
    // The place of a record held; for the alias's current record, when not every row
    // is held, the place found for it by reading a few pages around it. -1 otherwise.
    int rowOf(qint64 recno);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // More rows after the last one held: fetchMore() reads the next page (the slice's
    // far side goes once it holds MaxRows).
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setCaption(int column, const QString& caption);

Q_SIGNALS:
    // total() or the places of the rows held changed; the rows held did not.
    void placesChanged();

private:
    struct Row {
        platform::CursorPages::Row page;
        Style style;
    };
    Row make(platform::CursorPages& pages, platform::CursorPages::Row&& r);
    // The rows held and the cursor's current row, to be read again over them; the
    // current row alone where the rows held are not all of the cursor's table.
    platform::CursorPages::Held held() const;
    void readFromTop(qint64 upTo);
    void readFromBottom(qint64 downTo);
    void extendForward(qint64 upTo);
    void extendBackward(qint64 downTo);
    void jump(qint64 place);
    // The rows held replaced by others.
    void replace(platform::CursorPages& pages, QList<platform::CursorPages::Row> rows, qint64 first, bool exact,
                 bool atStart, bool atEnd);
    void dropFront(qint64 n);
    void dropBack(qint64 n);
    int locate(const platform::CursorPages::Row& current);
    // The rows held replaced by a screen before and a screen after the current row.
    void readAround(platform::CursorPages& pages, const platform::CursorPages::Row& current);
    // Puts the count and the places right where an end of the rows was met.
    void settle();
    QString display(const platform::Value& v) const;

    platform::DataSession* session_ = nullptr;
    QString alias_;
    QList<int> fields_;
    QList<bool> numeric_;   // per column: a number field
    QStringList captions_;
    StyleRule style_;
    mutable std::optional<QFont> boldFont_;
    mutable std::optional<QFont> struckFont_[2];   // normal, bold
    bool editable_ = false;

    std::deque<Row> rows_;
    QString rowsTable_;       // the table every row held was read from; empty when mixed
    qint64 first_ = 0;        // the place of rows_.front()
    bool atStart_ = true;     // rows_ begins with the first row
    bool atEnd_ = true;       // rows_ ends with the last row
    bool exactPos_ = true;
    qint64 count_ = 0;
    bool exactCount_ = true;
    int pages_ = 0;
    int screen_ = PageSize;
};

} // namespace framework
