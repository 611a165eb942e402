#pragma once
// The rows of a grid read lazily from an alias of a data session: a page from the
// top when the grid opens, the next page whenever the view scrolls to the end of
// what it holds, so a grid over a large table never counts or reads it all. The
// alias's record pointer is put back after every page. Row styles (bold, colours)
// are worked out with the row current as each page is read.

#include "platform/value/Value.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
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
    static constexpr int PageSize = 50;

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

    // Forgets the rows read and reads the first page again.
    void reload();
    // Reads the row again from the alias (after a cell wrote to it).
    void reloadRow(int row);
    // The view row of a record, reading further pages until it is found or the rows
    // end; -1 when the alias does not show it.
    int rowOf(qint64 recno);
    qint64 recnoAt(int row) const;
    int pagesRead() const { return pages_; }
    // True once a read has met the end of the rows (a full page does not look past it).
    bool atEnd() const { return atEnd_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    void setCaption(int column, const QString& caption);

private:
    struct Row {
        qint64 recno = 0;
        QList<platform::Value> values;
        QStringList texts; // display texts of the values, made once as the row is read
        Style style;
    };
    Row readRow(const platform::Cursor& c) const;
    // Reads the page after the last row held; the rows it read.
    QList<Row> readPage();
    QString display(const platform::Value& v) const;

    platform::DataSession* session_ = nullptr;
    QString alias_;
    QList<int> fields_;
    QStringList captions_;
    QList<Row> rows_;
    StyleRule style_;
    mutable std::optional<QFont> boldFont_;
    mutable std::optional<QFont> struckFont_[2];   // normal, bold
    bool atEnd_ = true;
    bool editable_ = false;
    int pages_ = 0;
};

} // namespace framework
