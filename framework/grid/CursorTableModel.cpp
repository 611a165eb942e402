#include "framework/grid/CursorTableModel.h"

#include "platform/db/DataSession.h"

using platform::Cursor;
using platform::Value;

namespace framework {

namespace {

// Reading rows moves the alias's pointer and puts it back: under row buffering the
// current row is not left by that, and its change stays pending.
struct RowHold {
    explicit RowHold(Cursor* c) : c_(c) { c_->holdRow(true); }
    ~RowHold() { c_->holdRow(false); }
    RowHold(const RowHold&) = delete;
    RowHold& operator=(const RowHold&) = delete;
    Cursor* c_;
};

} // namespace

CursorTableModel::CursorTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void CursorTableModel::bind(platform::DataSession* session, const QString& alias, const QList<int>& fields)
{
    beginResetModel();
    session_ = session;
    alias_ = alias;
    fields_ = fields;
    captions_ = QStringList();
    for (int i = 0; i < fields.size(); ++i)
        captions_ << QString();
    rows_.clear();
    atEnd_ = true;
    endResetModel();
}

Cursor* CursorTableModel::cursor() const
{
    return session_ && !alias_.isEmpty() ? session_->cursor(alias_) : nullptr;
}

void CursorTableModel::setCaption(int column, const QString& caption)
{
    if (column < 0 || column >= captions_.size())
        return;
    captions_[column] = caption;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

CursorTableModel::Row CursorTableModel::readRow(const Cursor& c) const
{
    Row r;
    r.recno = c.recno();
    r.values.reserve(fields_.size());
    r.texts.reserve(fields_.size());
    for (int f : fields_) {
        r.values << c.value(f);
        r.texts << display(r.values.last());
    }
    if (style_)
        r.style = style_(c);
    return r;
}

QList<CursorTableModel::Row> CursorTableModel::readPage()
{
    QList<Row> page;
    Cursor* c = cursor();
    if (!c) {
        atEnd_ = true;
        return page;
    }
    const RowHold hold(c);
    // An alias that has read nothing yet stands on its first row once read: one read
    // of the top serves both.
    const bool fresh = rows_.isEmpty() && c->unread();
    if (fresh)
        c->goTop();
    const qint64 saved = c->recno();
    if (rows_.isEmpty()) {
        if (!fresh)
            c->goTop();
    } else if (c->goRecord(rows_.last().recno)) {
        c->skip(1);
    }
    // The pointer stays on the page's last row: the row after it is the next page's
    // to read, and the saved record, when the page holds it, is a few rows back.
    int back = -1;
    while (!c->eof()) {
        page << readRow(*c);
        if (page.last().recno == saved)
            back = 0;
        else if (back >= 0)
            ++back;
        if (page.size() == PageSize)
            break;
        c->skip(1);
    }
    atEnd_ = c->eof();
    ++pages_;
    if (saved != 0 && back >= 0 && !c->eof()) {
        if (back > 0)
            c->skip(-back);
    } else if (saved != 0)
        c->goRecord(saved);
    else if (!c->eof()) {
        c->goBottom();
        c->skip(1);
    }
    return page;
}

void CursorTableModel::reload()
{
    beginResetModel();
    rows_.clear();
    atEnd_ = false;
    rows_ = readPage();
    endResetModel();
}

void CursorTableModel::reloadRow(int row)
{
    Cursor* c = cursor();
    if (!c || row < 0 || row >= rows_.size())
        return;
    const RowHold hold(c);
    const qint64 saved = c->recno();
    if (c->goRecord(rows_[row].recno))
        rows_[row] = readRow(*c);
    if (saved != 0 && saved != rows_[row].recno)
        c->goRecord(saved);
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int CursorTableModel::rowOf(qint64 recno)
{
    if (recno == 0)
        return -1;
    for (int i = 0;; ++i) {
        if (i == rows_.size()) {
            if (atEnd_)
                return -1;
            fetchMore(QModelIndex());
            if (i == rows_.size())
                return -1;
        }
        if (rows_[i].recno == recno)
            return i;
    }
}

qint64 CursorTableModel::recnoAt(int row) const
{
    return row >= 0 && row < rows_.size() ? rows_[row].recno : 0;
}

int CursorTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int CursorTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fields_.size());
}

QString CursorTableModel::display(const Value& v) const
{
    if (v.isText())
        return v.text();
    if (session_)
        return session_->settings().toText(v);
    return platform::SessionSettings::setBlock().toText(v);
}

QVariant CursorTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= fields_.size())
        return {};
    const Row& r = rows_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return r.texts[index.column()];
    case Qt::FontRole:
        if (r.style.struck) {
            std::optional<QFont>& f = struckFont_[r.style.bold ? 1 : 0];
            if (!f) {
                f.emplace();
                f->setBold(r.style.bold);
                f->setStrikeOut(true);
            }
            return *f;
        }
        if (!r.style.bold)
            return {};
        if (!boldFont_) {
            boldFont_.emplace();
            boldFont_->setBold(true);
        }
        return *boldFont_;
    case Qt::ForegroundRole: return r.style.fore.isValid() ? QVariant(r.style.fore) : QVariant();
    case Qt::BackgroundRole: return r.style.back.isValid() ? QVariant(r.style.back) : QVariant();
    default: return {};
    }
}

QVariant CursorTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions_.size())
        return captions_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CursorTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_ && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool CursorTableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !atEnd_ && cursor();
}

void CursorTableModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    QList<Row> page = readPage();
    if (page.isEmpty())
        return;
    beginInsertRows(QModelIndex(), int(rows_.size()), int(rows_.size() + page.size() - 1));
    rows_.append(std::move(page));
    endInsertRows();
}

} // namespace framework
