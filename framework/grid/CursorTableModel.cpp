/*
 * Gives a Qt view a moving slice of an alias's rows: a deque of rows, with first_ as the place of
 * its front row. hold() walks to the places asked for page by page or jumps, trims the far rows
 * and ends in settle(), which corrects first_ and count_ once an end was met. The flags atStart_,
 * atEnd_, exactPos_ and exactCount_ tell the reads how far to go and which numbers are estimates.
 * bind() leaves the model empty, and hold() reads nothing until reload() or reloadAt() has filled
 * it.
 */
#include "framework/grid/CursorTableModel.h"

#include "platform/db/DataSession.h"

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

// Reads no rows. All four flags true with a count of 0 describe a finished, empty alias, so a view
// that asks for more gets nothing before the first reload.
void CursorTableModel::bind(platform::DataSession* session, const QString& alias, const QList<int>& fields)
{
    beginResetModel();
    session_ = session;
    alias_ = alias;
    fields_ = fields;
    // numbers stand at the right of their cells
    numeric_.clear();
    // Looked up only now, as cursor() goes by the session and alias just stored. Without an open
    // cursor no column counts as numeric, and that lasts until the next bind().
    const Cursor* c = cursor();
    for (int f : fields) {
        const platform::FieldDef* d = c && f >= 0 && f < c->def().fields.size() ? &c->def().fields[f] : nullptr;
        numeric_ << (d && (d->type == platform::FieldType::Numeric || d->type == platform::FieldType::Integer));
    }
    captions_ = QStringList();
    for (int i = 0; i < fields.size(); ++i)
        captions_ << QString();
    rows_.clear();
    first_ = 0;
    atStart_ = atEnd_ = exactPos_ = exactCount_ = true;
    count_ = 0;
    endResetModel();
    Q_EMIT placesChanged();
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

// --- the rows held ---------------------------------------------------------------------------

CursorTableModel::Row CursorTableModel::make(CursorPages& pages, CursorPages::Row&& r)
{
    Row out{std::move(r), {}};
    Cursor* c = cursor();
    if (style_)
        pages.asCurrent(out.page, [&] { out.style = style_(*c); });
    // (an alias opened again on another table may bring rows of it beside the others)
    const QString table = c ? c->tableName() : QString();
    // The new row is not in rows_ yet, so the first one after a clear names the table. A row from
    // another table empties the name, which stays empty until rows_ is empty again; held() then
    // leaves these rows out.
    if (rows_.empty())
        rowsTable_ = table;
    else if (rowsTable_ != table)
        rowsTable_.clear();
    return out;
}

// Keyed by record number: the current row goes in last and replaces the copy of it from rows_.
CursorPages::Held CursorTableModel::held() const
{
    CursorPages::Held out;
    Cursor* c = cursor();
    if (!c || !c->isTable())
        return out;
    if (!rowsTable_.isEmpty() && rowsTable_ == c->tableName()) {
        out.reserve(qsizetype(rows_.size()) + 1);
        for (const Row& r : rows_)
            if (r.page.version > 0)
                out.insert(r.page.recno, r.page);
    }
    // and the current row, as a save leaves it: what it stored
    if (const std::optional<CursorPages::Row> current = CursorPages(*c).current(); current && current->version > 0)
        out.insert(current->recno, *current);
    return out;
}

// Leaves count_ as it is, so a settle() has to follow, called by readAround() or at the end of
// hold().
void CursorTableModel::replace(CursorPages& pages, QList<CursorPages::Row> rows, qint64 first, bool exact,
                               bool atStart, bool atEnd)
{
    beginResetModel();
    rows_.clear();
    for (auto& r : rows)
        rows_.push_back(make(pages, std::move(r)));
    first_ = first;
    exactPos_ = exact;
    atStart_ = atStart;
    atEnd_ = atEnd;
    endResetModel();
}

void CursorTableModel::dropFront(qint64 n)
{
    n = std::min<qint64>(n, qint64(rows_.size()));
    if (n <= 0)
        return;
    beginRemoveRows(QModelIndex(), 0, int(n - 1));
    rows_.erase(rows_.begin(), rows_.begin() + n);
    // The rows left keep their places: 300 dropped from a slice at 200 move its front to 500.
    first_ += n;
    atStart_ = false;
    endRemoveRows();
}

void CursorTableModel::dropBack(qint64 n)
{
    n = std::min<qint64>(n, qint64(rows_.size()));
    if (n <= 0)
        return;
    const int size = int(rows_.size());
    beginRemoveRows(QModelIndex(), int(size - n), size - 1);
    rows_.erase(rows_.end() - n, rows_.end());
    atEnd_ = false;
    endRemoveRows();
}

void CursorTableModel::readFromTop(qint64 upTo)
{
    CursorPages pages(*cursor());
    CursorPages::Page p = pages.read(nullptr, NextPage);
    ++pages_;
    replace(pages, std::move(p.rows), 0, true, true, p.atEnd);
    extendForward(upTo);
}

void CursorTableModel::readFromBottom(qint64 downTo)
{
    CursorPages pages(*cursor());
    CursorPages::Page p = pages.read(nullptr, NextPage, true);
    ++pages_;
    const qint64 n = p.rows.size();
    // The page ends with the last row, so its front lies its own length before the count: 5000
    // rows and a page of 200 give 4800. With an estimated count these places are estimates too.
    replace(pages, std::move(p.rows), std::max<qint64>(count_, n) - n, exactCount_, p.atStart, true);
    extendBackward(downTo);
}

void CursorTableModel::extendForward(qint64 upTo)
{
    Cursor* c = cursor();
    if (!c)
        return;
    CursorPages pages(*c);
    // The sum is the place just past the last row held. With 0..199 held and upTo at 450, two full
    // pages are read and the walk stops at 600 rows.
    while (!atEnd_ && !rows_.empty() && first_ + qint64(rows_.size()) <= upTo) {
        CursorPages::Page p = pages.read(&rows_.back().page, NextPage);
        ++pages_;
        if (!p.rows.isEmpty()) {
            const int size = int(rows_.size());
            beginInsertRows(QModelIndex(), size, size + int(p.rows.size()) - 1);
            for (auto& r : p.rows)
                rows_.push_back(make(pages, std::move(r)));
            endInsertRows();
        }
        // An empty page counts as the end as well; otherwise the loop would ask for it again and
        // again.
        atEnd_ = p.atEnd || p.rows.isEmpty();
    }
}

void CursorTableModel::extendBackward(qint64 downTo)
{
    Cursor* c = cursor();
    if (!c)
        return;
    CursorPages pages(*c);
    // From an estimated place first_ can fall below zero, such as 50 less a page of 200; settle()
    // puts that right.
    while (!atStart_ && !rows_.empty() && first_ > downTo) {
        CursorPages::Page p = pages.read(&rows_.front().page, NextPage, true);
        ++pages_;
        if (!p.rows.isEmpty()) {
            beginInsertRows(QModelIndex(), 0, int(p.rows.size()) - 1);
            // A page read backward still comes in the alias's order, so its last row goes to the
            // front first.
            for (auto it = p.rows.rbegin(); it != p.rows.rend(); ++it)
                rows_.push_front(make(pages, std::move(*it)));
            first_ -= p.rows.size();
            endInsertRows();
        }
        atStart_ = p.atStart || p.rows.isEmpty();
    }
}

void CursorTableModel::jump(qint64 place)
{
    Cursor* c = cursor();
    if (place < Reach) {
        readFromTop(place);
        return;
    }
    if (place >= count_ - Reach) {
        readFromBottom(place);
        return;
    }
    // a table of a few pages: walked from the nearer end
    if (exactCount_ && count_ <= 4 * Reach) {
        place < count_ / 2 ? readFromTop(place) : readFromBottom(place);
        return;
    }
    CursorPages pages(*c);
    // where counting the rows before costs little the place is exact
    const bool countable = !c->filter().test && ((exactCount_ && count_ <= CursorPages::ExactCount) ||
                                                 place <= CursorPages::ExactCount);
    // readNear() takes a fraction of the way through the rows: place 30000 with a count of 60001
    // gives 0.5. The test of the count keeps a single row from dividing by zero.
    CursorPages::Page p = countable ? pages.readAt(place, NextPage)
                                    : pages.readNear(count_ > 1 ? double(place) / double(count_ - 1) : 0.0, NextPage);
    ++pages_;
    if (p.rows.isEmpty()) {
        replace(pages, {}, 0, true, true, true);
        return;
    }
    // The page met the last row, so it is placed back from the count as in readFromBottom(), and
    // may begin after the place asked for.
    if (p.atEnd) {
        const qint64 n = p.rows.size();
        replace(pages, std::move(p.rows), std::max<qint64>(count_, n) - n, exactCount_, p.atStart, true);
        extendBackward(place);
        return;
    }
    // The rows before the page's front are counted, which gives its place; below zero means not
    // counted, and the place asked for then serves as an estimate.
    const qint64 at = countable ? pages.between(nullptr, p.rows.front(), CursorPages::ExactCount) : -1;
    replace(pages, std::move(p.rows), at >= 0 ? at : place, at >= 0, p.atStart, false);
    if (at >= 0) {
        extendForward(place);
        extendBackward(place);
    }
}

void CursorTableModel::hold(int first, int last)
{
    Cursor* c = cursor();
    if (!c)
        return;
    if (first > last)
        std::swap(first, last);
    const qint64 lo = std::max<qint64>(0, qint64(first) - Margin);
    const qint64 hi = qint64(last) + Margin;
    if (rows_.empty() && atStart_ && atEnd_ && count_ == 0)
        return;
    const qint64 end = first_ + qint64(rows_.size());
    // With places 2000..2999 held, a request from 4000 on or one ending before 1000 jumps; nearer
    // ones are walked to.
    if (rows_.empty() || first >= end + Reach || last < first_ - Reach)
        jump(std::max(first, 0));
    else if (first <= 0 && !atStart_ && (!exactPos_ || first_ > Reach))
        readFromTop(last); // the top asked for: the first row, whatever the estimate said
    else if (last >= count_ - 1 && !atEnd_ && (!exactPos_ || !exactCount_ || count_ - end > Reach))
        readFromBottom(first); // and the end: the last row
    // a read for rows not held goes a margin further
    if (last >= first_ + qint64(rows_.size()))
        extendForward(hi);
    if (first < first_)
        extendBackward(lo);
    // the first row asked for without the first row of the alias: the rows before
    // it, so that there is room for them
    if (!atStart_ && first_ <= lo && lo < Margin)
        extendBackward(first_ - 1);
    // rows beyond those asked for go, as many from either side as leaves both sides alike
    const qint64 excess = qint64(rows_.size()) - MaxRows;
    if (excess > 0) {
        // Only rows outside lo..hi may go. With 400 such rows before, 300 after and an excess of
        // 200, 150 go from the front and 50 from the back, which leaves 250 on both sides.
        const qint64 before = std::max<qint64>(0, lo - first_);
        const qint64 after = std::max<qint64>(0, first_ + qint64(rows_.size()) - 1 - hi);
        qint64 front = std::clamp<qint64>((before - after + excess) / 2, 0, std::min(before, excess));
        const qint64 back = std::min(after, excess - front);
        // Neither side gives more than it has to spare, so a range wider than MaxRows is kept
        // whole and the slice stays over the limit.
        front = std::min(before, excess - back);
        dropFront(front);
        dropBack(back);
    }
    settle();
}

void CursorTableModel::settle()
{
    const qint64 oldFirst = first_, oldCount = count_;
    bool rebased = false;
    // The first row is held but stands at an estimated place: the slice moves to 0, and its places
    // become exact.
    if (atStart_ && first_ != 0) {
        first_ = 0;
        rebased = true;
    } else if (first_ < 0) {
        // more rows before than the estimate put there
        count_ -= first_;
        // With first_ at -150 the count grows by 150; atStart_ stays false, so the rows before can
        // still be read.
        first_ = 0;
    }
    if (rebased)
        exactPos_ = true;
    const qint64 end = first_ + qint64(rows_.size());
    if (atEnd_) {
        count_ = end;
        exactCount_ = exactPos_;
    } else {
        if (rebased && !exactCount_) {
            // the places are known now: the count is estimated again
            bool exact = false;
            if (Cursor* c = cursor())
                count_ = CursorPages(*c).estimateCount(&exact);
        }
        // more rows than the count said: room for them and a page more while the
        // last row is not known
        if (end >= count_)
            count_ = end + NextPage;
    }
    // total() and Qt's row numbers are int, so the count is capped there.
    count_ = std::min<qint64>(count_, INT_MAX);
    if (first_ != oldFirst || count_ != oldCount)
        Q_EMIT placesChanged();
}

// --- reading ------------------------------------------------------------------------------

void CursorTableModel::reload()
{
    // Taken before rows_ is cleared, as it copies the rows that the read below is given.
    const CursorPages::Held before = held();
    beginResetModel();
    rows_.clear();
    first_ = 0;
    atStart_ = atEnd_ = exactPos_ = exactCount_ = true;
    count_ = 0;
    if (Cursor* c = cursor()) {
        CursorPages pages(*c);
        CursorPages::Page p = pages.read(nullptr, PageSize, false, &before);
        ++pages_;
        for (auto& r : p.rows)
            rows_.push_back(make(pages, std::move(r)));
        atEnd_ = p.atEnd;
        const qint64 held = qint64(rows_.size());
        if (atEnd_) {
            count_ = held;
        } else {
            bool exact = false;
            const qint64 n = pages.estimateCount(&exact);
            exactCount_ = exact;
            if (exact && n <= held)
                atEnd_ = true; // every row is held
            // An estimate leaves room for at least one more row: 60 held and an estimate of 40
            // give 61.
            count_ = std::min<qint64>(exact ? std::max(n, held) : std::max(n, held + 1), INT_MAX);
        }
    }
    endResetModel();
    Q_EMIT placesChanged();
}

void CursorTableModel::reloadAt(qint64 recno)
{
    Cursor* c = cursor();
    if (!c || recno == 0) {
        reload();
        return;
    }
    // in the first page by the cursor's window; else by where the rows held had it (a
    // record they lack, such as one just stored, is taken for one beyond them)
    CursorPages pages(*c);
    const qint64 known = pages.windowPlace();
    const int held = heldPlaceOf(recno);
    // A place below zero is unknown. The cursor's window decides before the rows held, and a
    // record neither knows counts as near the top only if nothing was held.
    const bool nearTop = known >= 0 ? known < PageSize : held >= 0 ? held < PageSize : rows_.empty();
    const std::optional<CursorPages::Row> current = nearTop ? std::nullopt : pages.current();
    // readAround() starts from the current row, so a pointer on another record leaves only the
    // plain reload.
    if (!current || current->recno != recno) {
        reload();
        return;
    }
    // counted as reload() counts; the rows come from around the record
    bool exact = false;
    const qint64 n = pages.estimateCount(&exact);
    if (exact && n <= PageSize) {
        reload(); // the first page holds them all
        return;
    }
    // Set before readAround(), which works out the record's place from the count.
    count_ = std::min<qint64>(exact ? n : std::max<qint64>(n, 1), INT_MAX);
    exactCount_ = exact;
    readAround(pages, *current);
    // settle() compares with the count set above and may stay silent, so the signal is sent here.
    Q_EMIT placesChanged();
}

void CursorTableModel::reloadRow(int place)
{
    Cursor* c = cursor();
    const int row = viewRow(place);
    if (!c || row < 0)
        return;
    const RowHold hold(c);
    Row& r = rows_[size_t(row)];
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

int CursorTableModel::heldPlaceOf(qint64 recno) const
{
    if (recno != 0)
        for (size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].page.recno == recno)
                return int(first_ + qint64(i));
    return -1;
}

int CursorTableModel::rowOf(qint64 recno)
{
    if (recno == 0)
        return -1;
    if (const int place = heldPlaceOf(recno); place >= 0)
        return place;
    // every row held as read: a record not among them waits for the next read
    if (atStart_ && atEnd_)
        return -1;
    Cursor* c = cursor();
    if (!c)
        return -1;
    // Only the current record can be looked for beyond the slice, as its row gives the point to
    // read from.
    const std::optional<CursorPages::Row> current = CursorPages(*c).current();
    if (!current || current->recno != recno)
        return -1;
    return locate(*current);
}

int CursorTableModel::locate(const CursorPages::Row& current)
{
    CursorPages pages(*cursor());
    auto found = [&] { return heldPlaceOf(current.recno); };
    // a screen past the rows held: read up to it; farther, the rows around it are read
    // (fewer than the rows up to it)
    if (!rows_.empty()) {
        const qint64 end = first_ + qint64(rows_.size());
        qint64 n = -1;
        if (pages.compare(current, rows_.back().page) > 0 && !atEnd_) {
            // The rows strictly between are counted, up to PageSize. With end at 400 and 12
            // between, the record stands at 412; a negative result means it is farther off.
            n = pages.between(&rows_.back().page, current, PageSize);
            if (n >= 0)
                hold(int(end + n), int(end + n));
        } else if (pages.compare(current, rows_.front().page) < 0 && !atStart_) {
            n = pages.between(&current, rows_.front().page, PageSize);
            if (n >= 0)
                hold(int(first_ - 1 - n), int(first_ - 1 - n));
        }
        if (n >= 0)
            return found();
    }
    // Reached, among other cases, when the record is too far off or sorts within the rows held
    // without being one of them.
    readAround(pages, current);
    return found();
}

// Builds a slice of up to screen_ rows before, the current row and up to screen_ rows after. The
// row's place comes from the first way that works: a met start, a met end with an exact count,
// counting from the top, or an estimate.
void CursorTableModel::readAround(CursorPages& pages, const CursorPages::Row& current)
{
    const CursorPages::Held kept = held();
    CursorPages::Page before = pages.read(&current, screen_, true, &kept);
    CursorPages::Page after = pages.read(&current, screen_, false, &kept);
    pages_ += 2;
    const qint64 nb = before.rows.size(), na = after.rows.size();
    // where the current row stands
    qint64 at = -1;
    bool exact = true;
    if (before.atStart)
        at = nb;
    // Counted back from the last place: 5000 rows with 20 after give 4979.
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
            // With neither end met, the guess is held so that at least one place stays free on
            // either side: with a count of 10000 and 30 rows each side, it lies between 31 and
            // 9968. The inner maximum keeps the upper bound from falling below the lower, which
            // std::clamp does not allow.
            at = after.atEnd ? count_ - 1 - na
                             : std::clamp<qint64>(guess, nb + 1, std::max<qint64>(nb + 1, count_ - 2 - na));
        }
    }
    QList<CursorPages::Row> rows = std::move(before.rows);
    rows.append(current);
    rows.append(std::move(after.rows));
    replace(pages, std::move(rows), at - nb, exact, before.atStart, after.atEnd);
    settle();
}

// --- places --------------------------------------------------------------------------------

int CursorTableModel::viewRow(int place) const
{
    const qint64 i = qint64(place) - first_;
    return i >= 0 && i < qint64(rows_.size()) ? int(i) : -1;
}

QModelIndex CursorTableModel::indexAt(int place, int column) const
{
    const int row = viewRow(place);
    return row >= 0 ? index(row, column) : QModelIndex();
}

qint64 CursorTableModel::recnoAt(int place) const
{
    const int row = viewRow(place);
    return row >= 0 ? rows_[size_t(row)].page.recno : 0;
}

qint64 CursorTableModel::recordAt(int place)
{
    if (viewRow(place) < 0)
        hold(place, place);
    return recnoAt(place);
}

// --- the view's side ---------------------------------------------------------------------

bool CursorTableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && cursor() && !atEnd_ && !rows_.empty();
}

void CursorTableModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    const int end = int(first_ + qint64(rows_.size()));
    // hold() adds its margin, so the walk runs to end + 299 and, as a rule, reads two pages; rows
    // at the front may be dropped meanwhile.
    hold(end, end + NextPage - 1);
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
    // Text goes out as stored; other values are formatted by the session's settings, or by the set
    // block when no session is bound.
    if (v.isText())
        return v.text();
    if (session_)
        return session_->settings().toText(v);
    return platform::SessionSettings::setBlock().toText(v);
}

QVariant CursorTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()) || index.column() >= fields_.size())
        return {};
    const Row& r = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return display(r.page.values.value(fields_[index.column()]));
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
    case Qt::TextAlignmentRole:
        return numeric_.value(index.column()) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    default: return {};
    }
}

QVariant CursorTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions_.size())
        return captions_[section];
    // The base class numbers sections from 1, so a vertical header would count the rows of the
    // slice, not their places.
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
