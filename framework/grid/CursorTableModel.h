#pragma once
// The rows of a grid read lazily from an alias of a data session. The model shows
// every row of the alias (the row count, estimated where counting would read many
// rows) but holds only a window of pages around what is shown: rows are read by
// keyset (CursorPages) as the view asks for them, page by page when it moves a
// little, from an estimated place when it jumps far, and the pages at the far side
// are dropped once the window holds MaxRows. Reading never moves the alias's record
// pointer. Rows with pending changes are kept by the cursor and come back with
// their page, showing the changes.
//
// Positions read from the top, or walked to page by page from there, are exact; so
// are the count and every position of a table of a few thousand rows. A jump far
// into a large table puts the window where the estimate says, and the count and the
// positions are put right as the first or the last row is met (the rows above are
// then removed or inserted, and the view keeps showing the same rows). Row styles
// (bold, colours) are worked out with the row standing as current as it is read.

#include "platform/db/CursorPages.h"
#include "platform/value/Value.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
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
    static constexpr int PageSize = 50;   // the first page: a screen and a bit
    static constexpr int NextPage = 200;  // the pages read while the view moves
    static constexpr int MaxRows = 1000;  // rows held at most
    static constexpr int Reach = 1000;    // a move this far reads the pages between, a farther one jumps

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
    void setStyleRule(StyleRule rule) { style_ = std::move(rule); }
    platform::Cursor* cursor() const;
    QString alias() const { return alias_; }

    // Forgets the rows held, reads the first page from the top and counts the rows
    // (an estimate for a large table).
    void reload();
    // Reads the row again from the alias (after a cell wrote to it).
    void reloadRow(int row);
    // The view row of a record held; for the alias's current record, the place found
    // for it by reading a few pages around it. -1 otherwise.
    int rowOf(qint64 recno);
    // The record of a view row held; 0 when the row is not held.
    qint64 recnoAt(int row) const;
    // The record of a view row, reading its page when it is not held; 0 when there is none.
    qint64 recordAt(int row);
    // Reads what the rows first..last need, then puts the count and the positions
    // right where an end of the rows was met.
    void prepare(int first, int last);

    int pagesRead() const { return pages_; }
    int heldRows() const { return int(rows_.size()); }
    // The view row of the first row held.
    int firstHeld() const { return int(first_); }
    // The row count is the count, not an estimate.
    bool countExact() const { return exactCount_; }
    // The rows held stand at their exact places.
    bool positionsExact() const { return exactPos_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Searches the rows held only (a view's type-ahead must not read the whole table).
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

    void setCaption(int column, const QString& caption);

Q_SIGNALS:
    // The window was put at an estimated place: a view row shown before may now show
    // another record.
    void windowMoved();
    // Rows were read (emitted after the view has drawn what asked for them).
    void rowsRead();

private:
    struct Row {
        platform::CursorPages::Row page;
        Style style;
    };
    const Row* held(qint64 row) const;
    Row make(platform::CursorPages& pages, platform::CursorPages::Row&& r) const;
    // Near the view's first row, with rows of the alias before the window.
    bool nearUnreadStart(qint64 row) const;
    // Makes the row held if it exists, without changing the rows the view knows of.
    bool fill(qint64 row);
    void readFromTop(qint64 upTo);
    void readFromBottom(qint64 downTo);
    void extendForward(qint64 upTo);
    void extendBackward(qint64 downTo);
    void jump(qint64 row);
    void place(platform::CursorPages& pages, QList<platform::CursorPages::Row> rows, qint64 first, bool exact,
               bool atStart, bool atEnd);
    int locate(const platform::CursorPages::Row& current);
    bool needsSettle() const;
    // Puts the count and the positions right: the rows before the first row or after
    // the last are removed, rows found beyond the count inserted.
    void settle();
    void settleLater();
    QString display(const platform::Value& v) const;

    platform::DataSession* session_ = nullptr;
    QString alias_;
    QList<int> fields_;
    QStringList captions_;
    StyleRule style_;
    mutable std::optional<QFont> boldFont_;
    mutable std::optional<QFont> struckFont_[2];   // normal, bold
    bool editable_ = false;

    std::deque<Row> rows_;
    qint64 first_ = 0;        // the view row of rows_.front()
    bool atStart_ = true;     // rows_ begins with the first row
    bool atEnd_ = true;       // rows_ ends with the last row
    bool exactPos_ = true;
    qint64 count_ = 0;
    bool exactCount_ = true;
    bool settlePosted_ = false;
    bool readPosted_ = false;
    int pages_ = 0;
};

} // namespace framework
