#include "framework/grid/CursorTableModel.h"

#include "platform/db/DataSession.h"

#include <QMetaObject>
#include <algorithm>
#include <climits>
#include <cmath>

using platform::Cursor;
using platform::CursorPages;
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
    first_ = 0;
    atStart_ = atEnd_ = exactPos_ = exactCount_ = true;
    count_ = 0;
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

// --- the window --------------------------------------------------------------------------

const CursorTableModel::Row* CursorTableModel::held(qint64 row) const
{
    const qint64 i = row - first_;
    return i >= 0 && i < qint64(rows_.size()) ? &rows_[size_t(i)] : nullptr;
}

CursorTableModel::Row CursorTableModel::make(CursorPages& pages, CursorPages::Row&& r) const
{
    Row out{std::move(r), {}};
    if (style_) {
        Cursor* c = cursor();
        pages.asCurrent(out.page, [&] { out.style = style_(*c); });
    }
    return out;
}

void CursorTableModel::place(CursorPages& pages, QList<CursorPages::Row> rows, qint64 first, bool exact,
                             bool atStart, bool atEnd)
{
    rows_.clear();
    for (auto& r : rows)
        rows_.push_back(make(pages, std::move(r)));
    first_ = first;
    exactPos_ = exact;
    atStart_ = atStart;
    atEnd_ = atEnd;
}

void CursorTableModel::readFromTop(qint64 upTo)
{
    CursorPages pages(*cursor());
    CursorPages::Page p = pages.read(nullptr, NextPage);
    ++pages_;
    place(pages, std::move(p.rows), 0, true, true, p.atEnd);
    extendForward(upTo);
}

void CursorTableModel::readFromBottom(qint64 downTo)
{
    CursorPages pages(*cursor());
    CursorPages::Page p = pages.read(nullptr, NextPage, true);
    ++pages_;
    const qint64 n = p.rows.size();
    place(pages, std::move(p.rows), std::max<qint64>(count_, n) - n, exactCount_, p.atStart, true);
    extendBackward(downTo);
}

void CursorTableModel::extendForward(qint64 upTo)
{
    Cursor* c = cursor();
    if (!c)
        return;
    CursorPages pages(*c);
    while (!atEnd_ && !rows_.empty() && first_ + qint64(rows_.size()) <= upTo) {
        CursorPages::Page p = pages.read(&rows_.back().page, NextPage);
        ++pages_;
        for (auto& r : p.rows)
            rows_.push_back(make(pages, std::move(r)));
        atEnd_ = p.atEnd || p.rows.isEmpty();
        // the pages farthest back go
        while (qint64(rows_.size()) > MaxRows && first_ < upTo - MaxRows / 2) {
            const qint64 drop = std::min<qint64>(qint64(rows_.size()) - MaxRows, upTo - MaxRows / 2 - first_);
            rows_.erase(rows_.begin(), rows_.begin() + drop);
            first_ += drop;
            atStart_ = false;
        }
    }
}

void CursorTableModel::extendBackward(qint64 downTo)
{
    Cursor* c = cursor();
    if (!c)
        return;
    CursorPages pages(*c);
    while (!atStart_ && !rows_.empty() && first_ > downTo) {
        CursorPages::Page p = pages.read(&rows_.front().page, NextPage, true);
        ++pages_;
        for (auto it = p.rows.rbegin(); it != p.rows.rend(); ++it)
            rows_.push_front(make(pages, std::move(*it)));
        first_ -= p.rows.size();
        atStart_ = p.atStart || p.rows.isEmpty();
        const qint64 keepTo = downTo + MaxRows / 2;
        while (qint64(rows_.size()) > MaxRows && first_ + qint64(rows_.size()) - 1 > keepTo) {
            const qint64 drop = std::min<qint64>(qint64(rows_.size()) - MaxRows, first_ + qint64(rows_.size()) - 1 - keepTo);
            rows_.erase(rows_.end() - drop, rows_.end());
            atEnd_ = false;
        }
    }
}

void CursorTableModel::jump(qint64 row)
{
    Cursor* c = cursor();
    if (row < Reach) {
        readFromTop(row);
        return;
    }
    if (row >= count_ - Reach) {
        readFromBottom(row);
        return;
    }
    CursorPages pages(*c);
    // a table of a few pages: walked from the nearer end
    if (exactCount_ && count_ <= 4 * Reach) {
        row < count_ / 2 ? readFromTop(row) : readFromBottom(row);
        return;
    }
    // where counting the rows before costs little the place is exact
    const bool countable = !c->filter().test && ((exactCount_ && count_ <= CursorPages::ExactCount) ||
                                                 row <= CursorPages::ExactCount);
    CursorPages::Page p = countable ? pages.readAt(row, NextPage)
                                    : pages.readNear(count_ > 1 ? double(row) / double(count_ - 1) : 0.0, NextPage);
    ++pages_;
    if (p.rows.isEmpty()) {
        place(pages, {}, 0, true, true, true);
        return;
    }
    if (p.atEnd) {
        const qint64 n = p.rows.size();
        place(pages, std::move(p.rows), std::max<qint64>(count_, n) - n, exactCount_, p.atStart, true);
        extendBackward(row);
        return;
    }
    const qint64 at = countable ? pages.between(nullptr, p.rows.front(), CursorPages::ExactCount) : -1;
    if (at >= 0) {
        place(pages, std::move(p.rows), at, true, p.atStart, false);
        extendForward(row);
        extendBackward(row);
        return;
    }
    place(pages, std::move(p.rows), row, false, p.atStart, false);
    QMetaObject::invokeMethod(this, &CursorTableModel::windowMoved, Qt::QueuedConnection);
}

bool CursorTableModel::nearUnreadStart(qint64 row) const
{
    return !atStart_ && !rows_.empty() && first_ < NextPage && row < first_ + NextPage;
}

bool CursorTableModel::fill(qint64 row)
{
    if (held(row) && !nearUnreadStart(row))
        return true;
    Cursor* c = cursor();
    if (!c || row < 0 || row >= count_)
        return false;
    const qint64 end = first_ + qint64(rows_.size());
    if (rows_.empty())
        jump(row);
    else if (row >= end && !atEnd_)
        row - end < Reach ? extendForward(row) : jump(row);
    else if (row < first_ && !atStart_)
        first_ - row <= Reach ? extendBackward(row) : jump(row);
    // near the view's first row and not at the alias's first: the rows before, to
    // make room for them
    if (nearUnreadStart(row))
        extendBackward(first_ - 1);
    if (needsSettle())
        settleLater();
    if (!readPosted_) {
        readPosted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                readPosted_ = false;
                Q_EMIT rowsRead();
            },
            Qt::QueuedConnection);
    }
    return held(row) != nullptr;
}

bool CursorTableModel::needsSettle() const
{
    const qint64 end = first_ + qint64(rows_.size());
    return (atStart_ && first_ != 0) || first_ < 0 || (atEnd_ && end != count_) || end > count_ ||
           (!atEnd_ && end == count_);
}

void CursorTableModel::settleLater()
{
    if (settlePosted_)
        return;
    settlePosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            settlePosted_ = false;
            settle();
        },
        Qt::QueuedConnection);
}

void CursorTableModel::settle()
{
    bool rebased = false;
    if (first_ > 0 && atStart_) {
        // fewer rows before the first than the count put there
        const qint64 n = std::min(first_, count_);
        beginRemoveRows(QModelIndex(), 0, int(n - 1));
        count_ -= n;
        first_ -= n;
        endRemoveRows();
        rebased = true;
    }
    if (first_ < 0) {
        // more rows before than the count put there
        const qint64 n = -first_;
        beginInsertRows(QModelIndex(), 0, int(n - 1));
        count_ += n;
        first_ = 0;
        endInsertRows();
        rebased = atStart_;
    }
    if (rebased)
        exactPos_ = true;
    const qint64 end = first_ + qint64(rows_.size());
    qint64 want = count_;
    if (atEnd_) {
        want = end;
    } else {
        if (rebased && !exactCount_) {
            // positions are known now: the count is estimated again from there
            bool exact = false;
            if (Cursor* c = cursor())
                want = CursorPages(*c).estimateCount(&exact);
        }
        // more rows than the count said: room for them, and for a page more while
        // the last row is not known
        if (end >= want)
            want = end + NextPage;
    }
    want = std::min<qint64>(want, INT_MAX);
    if (want < count_) {
        beginRemoveRows(QModelIndex(), int(want), int(count_ - 1));
        count_ = want;
        endRemoveRows();
    } else if (want > count_) {
        beginInsertRows(QModelIndex(), int(count_), int(want - 1));
        count_ = want;
        endInsertRows();
    }
    if (atEnd_ && exactPos_)
        exactCount_ = true;
}

// --- reading ------------------------------------------------------------------------------

void CursorTableModel::reload()
{
    beginResetModel();
    rows_.clear();
    first_ = 0;
    atStart_ = atEnd_ = exactPos_ = exactCount_ = true;
    count_ = 0;
    if (Cursor* c = cursor()) {
        CursorPages pages(*c);
        CursorPages::Page p = pages.read(nullptr, PageSize);
        ++pages_;
        place(pages, std::move(p.rows), 0, true, true, p.atEnd);
        const qint64 held = qint64(rows_.size());
        if (atEnd_) {
            count_ = held;
        } else {
            bool exact = false;
            const qint64 n = pages.estimateCount(&exact);
            exactCount_ = exact;
            if (exact && n <= held)
                atEnd_ = true; // every row is held
            count_ = std::min<qint64>(exact ? std::max(n, held) : std::max(n, held + 1), INT_MAX);
        }
    }
    endResetModel();
}

void CursorTableModel::reloadRow(int row)
{
    Cursor* c = cursor();
    const qint64 i = row - first_;
    if (!c || i < 0 || i >= qint64(rows_.size()))
        return;
    const RowHold hold(c);
    Row& r = rows_[size_t(i)];
    const qint64 saved = c->recno();
    if (saved == r.page.recno || c->goRecord(r.page.recno)) {
        CursorPages pages(*c);
        if (auto now = pages.current())
            r = make(pages, std::move(*now));
    }
    if (saved != 0 && saved != r.page.recno)
        c->goRecord(saved);
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int CursorTableModel::rowOf(qint64 recno)
{
    if (recno == 0)
        return -1;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].page.recno == recno)
            return int(first_ + qint64(i));
    Cursor* c = cursor();
    if (!c)
        return -1;
    const std::optional<CursorPages::Row> current = CursorPages(*c).current();
    if (!current || current->recno != recno)
        return -1;
    return locate(*current);
}

int CursorTableModel::locate(const CursorPages::Row& current)
{
    CursorPages pages(*cursor());
    CursorPages::Page before = pages.read(&current, PageSize, true);
    CursorPages::Page after = pages.read(&current, PageSize);
    pages_ += 2;
    const qint64 nb = before.rows.size(), na = after.rows.size();
    // where the current row stands
    qint64 at = -1;
    bool exact = true;
    if (before.atStart)
        at = nb;
    if (at < 0 && !rows_.empty() && exactPos_) {
        const qint64 last = first_ + qint64(rows_.size()) - 1;
        if (pages.compare(current, rows_.back().page) > 0) {
            const qint64 n = pages.between(&rows_.back().page, current, CursorPages::ExactCount);
            if (n >= 0)
                at = last + 1 + n;
        } else if (pages.compare(current, rows_.front().page) < 0) {
            const qint64 n = pages.between(&current, rows_.front().page, CursorPages::ExactCount);
            if (n >= 0)
                at = first_ - 1 - n;
        }
    }
    if (at < 0 && after.atEnd && exactCount_)
        at = count_ - 1 - na;
    if (at < 0) {
        const bool small = exactCount_ && count_ <= CursorPages::ExactCount;
        const qint64 guess =
            small ? 0 : qint64(std::llround(pages.fractionOf(current) * double(std::max<qint64>(count_ - 1, 0))));
        if (small || guess <= CursorPages::ExactCount)
            at = pages.between(nullptr, current, CursorPages::ExactCount);
        if (at < 0) {
            exact = false;
            at = after.atEnd ? count_ - 1 - na : std::clamp<qint64>(guess, nb + 1, std::max<qint64>(nb + 1, count_ - 2 - na));
        }
    }
    QList<CursorPages::Row> rows = std::move(before.rows);
    rows.append(current);
    rows.append(std::move(after.rows));
    place(pages, std::move(rows), at - nb, exact, before.atStart, after.atEnd);
    settle();
    if (!exact)
        Q_EMIT windowMoved();
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].page.recno == current.recno)
            return int(first_ + qint64(i));
    return -1;
}

void CursorTableModel::prepare(int first, int last)
{
    if (first > last)
        std::swap(first, last);
    first = std::max(first, 0);
    last = std::min<qint64>(last, count_ - 1);
    if (first <= last) {
        fill(first);
        fill(last);
    }
    if (needsSettle())
        settle();
}

qint64 CursorTableModel::recnoAt(int row) const
{
    const Row* r = held(row);
    return r ? r->page.recno : 0;
}

qint64 CursorTableModel::recordAt(int row)
{
    fill(row);
    return recnoAt(row);
}

// --- the view's side ---------------------------------------------------------------------

int CursorTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(count_);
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
    if (!index.isValid() || index.column() >= fields_.size() || index.row() >= count_)
        return {};
    const Row* r = held(index.row());
    if (!r || nearUnreadStart(index.row())) {
        // the view draws a row not read yet: read it, putting the count right later
        if (!const_cast<CursorTableModel*>(this)->fill(index.row()))
            return {};
        r = held(index.row());
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return display(r->page.values.value(fields_[index.column()]));
    case Qt::FontRole:
        if (r->style.struck) {
            std::optional<QFont>& f = struckFont_[r->style.bold ? 1 : 0];
            if (!f) {
                f.emplace();
                f->setBold(r->style.bold);
                f->setStrikeOut(true);
            }
            return *f;
        }
        if (!r->style.bold)
            return {};
        if (!boldFont_) {
            boldFont_.emplace();
            boldFont_->setBold(true);
        }
        return *boldFont_;
    case Qt::ForegroundRole: return r->style.fore.isValid() ? QVariant(r->style.fore) : QVariant();
    case Qt::BackgroundRole: return r->style.back.isValid() ? QVariant(r->style.back) : QVariant();
    default: return {};
    }
}

QModelIndexList CursorTableModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                        Qt::MatchFlags flags) const
{
    QModelIndexList out;
    if (rows_.empty() || !start.isValid())
        return out;
    const QString needle = value.toString();
    const Qt::CaseSensitivity cs = flags & Qt::MatchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qint64 n = qint64(rows_.size());
    const qint64 from = std::clamp<qint64>(start.row() - first_, 0, n - 1);
    const qint64 span = flags & Qt::MatchWrap ? n : n - from;
    for (qint64 k = 0; k < span && (hits < 0 || out.size() < hits); ++k) {
        const qint64 i = (from + k) % n;
        const QModelIndex ix = index(int(first_ + i), start.column());
        const QString text = data(ix, role).toString();
        const bool hit = (flags & Qt::MatchStartsWith) ? text.startsWith(needle, cs)
                         : (flags & Qt::MatchContains) ? text.contains(needle, cs)
                                                        : text.compare(needle, cs) == 0;
        if (hit)
            out.append(ix);
    }
    return out;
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

} // namespace framework
