/*
 * Shows the rows of an alias in a table view and keeps three things in step: the view's current
 * row, the alias's record and the scroll bar that spans the whole table. The model holds a stretch
 * of the rows, so a "place" counts rows in the whole table and a "view row" counts those held;
 * placeOf and viewRow convert between them. A move by the user goes through currentchanged_ to the
 * alias, and syncrow goes the other way. syncing_ marks changes of the current row that must not
 * move the alias, and scrolling_ marks bar changes that must not be answered.
 */
#include "framework/grid/xgrdstd.h"

#include "framework/session/ControlProfile.h"
#include "framework/expr/Expression.h"
#include "framework/forms/DataSourceAccess.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/grid/GridScrollBar.h"
#include "framework/grid/GridTextDelegate.h"
#include "framework/core/HookCall.h"
#include "framework/procs/LookTemplate.h"
#include "framework/expr/SessionExprContext.h"
#include "framework/grid/xclmnstd.h"
#include "framework/forms/xfrmsetdatastd.h"
#include "framework/forms/xfrmstd.h"
#include "framework/grid/xhdrstd.h"
#include "framework/grid/xtxtsearchgrid.h"
#include "platform/db/DataSession.h"
#include "platform/db/Database.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

using platform::Value;

namespace framework {

// The order matters: setModel creates the selection model and setVerticalScrollBar replaces the
// bar, so the signals of both are connected after those calls.
xgrdstd::xgrdstd(QWidget* parent) : xgrd(parent), model_(new CursorTableModel(this))
{
    setresizedefaults(QStringLiteral("S"), QStringLiteral("LRTB"));
    setModel(model_);
    setItemDelegate(new GridTextDelegate(this));
    // The view's own vertical bar scrolls the rows held and stays hidden; the grid's
    // bar beside it spans every row.
    setVerticalScrollBar(new GridScrollBar(Qt::Vertical, this));
    verticalScrollBar()->hide();
    tablebar_ = new GridScrollBar(Qt::Vertical, this);
    tablebar_->setObjectName(QStringLiteral("tablebar"));
    addScrollBarWidget(tablebar_, Qt::AlignTop);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Vertical grid lines only. The cells leave their last pixel to the lines, which
    // paintEvent fills as 1-pixel rectangles: stroking them with a pen is far dearer.
    setShowGrid(true);
    setGridStyle(Qt::NoPen);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(19);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &xgrdstd::currentchanged_);
    connect(tablebar_, &QScrollBar::valueChanged, this, &xgrdstd::tablescrolled_);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &xgrdstd::viewscrolled_);
    connect(model_, &CursorTableModel::placesChanged, this, &xgrdstd::updatetablebar_);
    connect(model_, &QAbstractItemModel::modelReset, this, &xgrdstd::rowsread_);
    // Rows 0 to 49 coming in give a shift of 50. The scroll position is put right first, then
    // rowsread_ looks for the alias's record among the new rows.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        rowsshifted_(first, last - first + 1);
        rowsread_();
    });
    connect(model_, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { rowsshifted_(first, -(last - first + 1)); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (xclmnstd* c = column(section))
            HookCall::run([c] { c->hdr()->click(); });
    });
}

xgrdstd::~xgrdstd() = default;

// --- context --------------------------------------------------------------------------

xfrmstd* xgrdstd::thisform() const
{
    for (QObject* o = parent(); o; o = o->parent())
        if (auto* f = qobject_cast<xfrmstd*>(o))
            return f;
    return nullptr;
}

xfrmsetdatastd* xgrdstd::formset() const
{
    xfrmstd* f = thisform();
    return f ? f->formset() : nullptr;
}

// A session set on the grid itself wins over the form's; a grid without a form falls back on the
// default session.
platform::DataSession* xgrdstd::datasession() const
{
    if (session_)
        return session_;
    if (xfrmstd* f = thisform())
        return f->datasession();
    return FrameworkContext::instance().defaultSession();
}

// --- start ------------------------------------------------------------------------------

void xgrdstd::Init()
{
    // The starting geometry is recorded before the hooks run, since any of them may move or resize
    // the grid. setgrid comes first because it creates the columns, and refreshgrid last, to bring
    // in the rows and the current one.
    initialtop = y();
    initialleft = x();
    initialwidth = width();
    initialheight = height();
    HookCall::run([this] { setgrid(); });
    HookCall::run([this] { setlayout(); });
    HookCall::run([this] { fillwithdata(); });
    refreshgrid();
}

void xgrdstd::removecolumns()
{
    for (xclmnstd* c : std::as_const(columns_))
        delete c;
    columns_.clear();
    // Binding to no session and no fields keeps the model from showing the fields of the columns
    // just deleted.
    model_->bind(nullptr, QString(), {});
}

xclmnstd* xgrdstd::addcolumn(int field, int n)
{
    auto* c = new xclmnstd(this, n);
    // The saved settings are read before field, controlsource and section_ are set, so what is set
    // here wins over a restored value.
    c->Init();
    c->field = field;
    if (platform::DataSession* s = datasession())
        if (platform::Cursor* cur = s->cursor(recordsource); cur && field >= 0 && field < cur->def().fields.size())
            c->controlsource = recordsource + u'.' + cur->def().fields[field].name;
    // The section is the index the column is about to get in columns_, and column() relies on the
    // two being equal.
    c->section_ = int(columns_.size());
    columns_ << c;
    return c;
}

void xgrdstd::setgrid()
{
    removecolumns();
    platform::DataSession* s = datasession();
    platform::Cursor* cur = s ? s->cursor(recordsource) : nullptr;
    if (!cur)
        return;
    const QList<platform::FieldDef>& fields = cur->def().fields;
    const QHash<QString, QString> captions =
        cur->isTable() ? s->database().fieldCaptions(cur->tableName()) : QHash<QString, QString>();
    int n = 0;
    // i counts all fields and n the columns made. With fields A, B and C and B omitted, C has
    // field index 2 but becomes column2 in section 1.
    for (int i = 0; i < fields.size(); ++i) {
        const platform::FieldDef& f = fields[i];
        if (omittedfields.contains(f.name, Qt::CaseInsensitive))
            continue;
        xclmnstd* c = addcolumn(i, ++n);
        c->bound = true;
        QString caption = captions.value(f.name).trimmed();
        if (caption.isEmpty())
            caption = f.caption.trimmed();   // a cursor's own caption of its field
        // The caption comes from the database for a table, else from the cursor's field, else it
        // is the field's name. The width below depends on it, so it must be set first.
        c->hdr()->caption = caption.isEmpty() ? f.name : caption;
        // as wide as the field shows (a very wide one as wide as WidestChars), and
        // never narrower than its caption: a centred caption stays in view
        if (c->width <= 0)
            c->width = std::max(fieldwidth(f), captionwidth(c->hdr()->caption));
        c->readonly = true;
    }
    bindcolumns();
}

// The model is bound before widths and positions are set, because the header has no sections to
// size or move until then. One column that is not read-only makes the whole model editable.
void xgrdstd::bindcolumns()
{
    QList<int> fields;
    bool editable = false;
    for (xclmnstd* c : std::as_const(columns_)) {
        fields << c->field;
        editable = editable || !c->readonly;
    }
    model_->bind(datasession(), recordsource, fields);
    model_->setEditable(editable);
    for (xclmnstd* c : std::as_const(columns_)) {
        model_->setCaption(c->section_, c->hdr()->caption);
        if (c->width > 0)
            setColumnWidth(c->section_, c->width);
    }
    // Restored positions go in once every column is there.
    QHeaderView* h = horizontalHeader();
    // moveSection takes visual indexes from 0, so a columnorder of 3 becomes 2. An order of 0, or
    // one beyond the number of columns, as when fields have gone since it was saved, leaves the
    // section where it is.
    for (xclmnstd* c : std::as_const(columns_))
        if (c->columnorder > 0 && c->columnorder <= columns_.size())
            h->moveSection(h->visualIndex(c->section_), c->columnorder - 1);
}

// A date counts 10 characters, so with digits 8 pixels wide and WidestChars not below 10 it gets
// 10 * 8 + 12 = 92 pixels. Digits narrower than 7 pixels count as 7.
int xgrdstd::fieldwidth(const platform::FieldDef& f) const
{
    int chars = f.width;
    switch (f.type) {
    case platform::FieldType::Date: chars = 10; break;        // dd.mm.yyyy
    case platform::FieldType::DateTime: chars = 19; break;
    case platform::FieldType::Logical: chars = 3; break;      // .T.
    default: break;
    }
    // digits are the widest characters that most cells hold
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    return std::min(chars, WidestChars) * std::max(digit, 7) + 12;
}

// Measured in the header's font, not the grid's: a caption of 40 pixels with a margin of 4 needs
// 40 + 8 + 2 = 50.
int xgrdstd::captionwidth(const QString& caption) const
{
    const QHeaderView* h = horizontalHeader();
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    return h->fontMetrics().horizontalAdvance(caption) + 2 * margin + 2;
}

// Returns null outside the range, so callers may pass a section straight from the header, -1
// included.
xclmnstd* xgrdstd::column(int section) const
{
    return section >= 0 && section < columns_.size() ? columns_[section] : nullptr;
}

// position is the place on screen, which differs from the section once the user has moved a
// column; logicalIndex translates it.
QString xgrdstd::columnsource(int position) const
{
    const QHeaderView* h = horizontalHeader();
    if (position < 0 || position >= h->count())
        return QString();
    const xclmnstd* c = column(h->logicalIndex(position));
    return c ? c->controlsource : QString();
}

bool xgrdstd::dynfontbold()
{
    xfrmsetdatastd* fs = formset();
    platform::DataSession* s = datasession();
    if (!fs || !s || fs->showcriteria.trimmed().isEmpty())
        return false;
    return Expression::evaluate(fs->showcriteria, SessionExprContext(*s)).isTrue();
}

void xgrdstd::sethighlight()
{
    // The rule does not use the cursor it is handed: dynfontbold evaluates the form set's criteria
    // through the grid's data session. Without criteria the row stays in normal weight.
    setrowstyle([this](const platform::Cursor&) {
        CursorTableModel::Style st;
        st.bold = dynfontbold();
        return st;
    });
}

void xgrdstd::setrowstyle(CursorTableModel::StyleRule rule)
{
    model_->setStyleRule(std::move(rule));
}

// --- rows --------------------------------------------------------------------------------

void xgrdstd::refreshgrid()
{
    // A reload can change the current index. syncing_ keeps currentchanged_ from taking that for a
    // move by the user and moving the alias. At end of file the model is given record 0.
    syncing_ = true;
    const platform::Cursor* c = model_->cursor();
    model_->reloadAt(c && !c->eof() ? c->recno() : 0);
    syncing_ = false;
    syncrow();
}

void xgrdstd::syncrow()
{
    platform::Cursor* c = model_->cursor();
    if (!c)
        return;
    const qint64 recno = c->eof() ? 0 : c->recno();
    // Nothing to do when the current row already shows the alias's record. Record 0, which stands
    // for end of file, goes on, so that a current row left over can be cleared.
    if (recno == model_->recnoAt(currentrow()) && recno != 0)
        return;
    syncing_ = true;
    // The old value is kept rather than assumed false, because the caller may already have set the
    // flag. While it is set, viewscrolled_ ignores the changes that updateGeometries makes to the
    // bar.
    const bool was = scrolling_;
    scrolling_ = true;
    const int row = model_->rowOf(recno);
    updateGeometries();
    scrolling_ = was;
    const int col = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex index = model_->indexAt(row, col);
    if (index.isValid()) {
        setCurrentIndex(index);
        scrollTo(index);
    } else {
        selectionModel()->clearCurrentIndex();
    }
    syncing_ = false;
    updatetablebar_();
    nRecNo = recno;
}

// Gives the place in the whole table, not the view row, and -1 when there is no current row.
int xgrdstd::currentrow() const
{
    return currentIndex().isValid() ? model_->placeOf(currentIndex().row()) : -1;
}

// syncing_ is left alone here, so the change of row runs through currentchanged_: the hooks are
// asked and the alias moves as it does for the user. A negative column keeps the current one.
bool xgrdstd::setcurrentrow(int row, int column)
{
    if (row < 0 || row >= model_->total())
        return false;
    if (column < 0)
        column = currentIndex().isValid() ? currentIndex().column() : 0;
    // The row must be held before indexAt can give an index for it.
    holdrows_(row, row);
    const QModelIndex index = model_->indexAt(row, column);
    if (!index.isValid())
        return false;
    setCurrentIndex(index);
    return true;
}

void xgrdstd::holdrows_(int first, int last)
{
    // the view's own bar keeps still meanwhile: its range follows the rows held
    const bool was = scrolling_;
    scrolling_ = true;
    model_->hold(first, last);
    updateGeometries();
    scrolling_ = was;
    updatetablebar_();
}

void xgrdstd::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    xgrd::scrollTo(index, hint);
    updatetablebar_();
}

QScrollBar* xgrdstd::tablescrollbar() const
{
    return tablebar_;
}

// Counts whole rows: a viewport 200 pixels high with rows of 19 shows 10. The result is at least
// 1, so that page steps and held stretches never come out empty.
int xgrdstd::visiblerows() const
{
    const int height = verticalHeader()->defaultSectionSize();
    return qMax(1, viewport()->height() / qMax(1, height));
}

void xgrdstd::currentchanged_(const QModelIndex& current, const QModelIndex& previous)
{
    if (syncing_ || !current.isValid())
        return;
    // A move within the row changes the column alone and leaves the alias, and the hooks, out of
    // it.
    if (previous.isValid() && previous.row() == current.row())
        return;
    // A refusal leaves the alias on its record and skips afterrowcolchange.
    if (!HookCall::ask([&] { return beforerowcolchange(current.column()); }))
        return;
    if (platform::Cursor* c = model_->cursor()) {
        const qint64 recno = model_->recnoAt(model_->placeOf(current.row()));
        // a step to the next or previous row moves within the alias's window
        const int step = previous.isValid() ? current.row() - previous.row() : 0;
        const qint64 from = previous.isValid() ? model_->recnoAt(model_->placeOf(previous.row())) : 0;
        // Stepping needs the alias to stand on the previous row's record, and the record reached
        // is checked afterwards. From view row 4 to 5 the step is 1, so skip(1) is tried; if that
        // ends anywhere but on recno, goRecord goes there directly.
        const bool stepped = (step == 1 || step == -1) && from != 0 && c->recno() == from && c->skip(step) &&
                             c->recno() == recno;
        if (!stepped && c->recno() != recno)
            c->goRecord(recno);
    }
    HookCall::run([&] { afterrowcolchange(current.column()); });
}

// value is the place of the top row. With 10 rows visible, 500 has rows 500 to 509 held, and the
// view's bar then goes to the view row of 500.
void xgrdstd::tablescrolled_(int value)
{
    if (scrolling_)
        return;
    scrolling_ = true;
    model_->hold(value, value + visiblerows() - 1);
    updateGeometries();
    // total() is read after hold, so that the limit fits the rows as they now stand.
    const int row = model_->viewRow(qMin(value, model_->total() - 1));
    if (row >= 0)
        verticalScrollBar()->setValue(row);
    scrolling_ = false;
    // This must follow the reset of scrolling_, because updatetablebar_ returns at once while the
    // flag is set.
    updatetablebar_();
}

// The way back from tablescrolled_: the view has scrolled by itself, so its top row is turned into
// a place and the screen from there on is held.
void xgrdstd::viewscrolled_(int value)
{
    if (scrolling_)
        return;
    scrolling_ = true;
    const int top = model_->placeOf(value);
    model_->hold(top, top + visiblerows() - 1);
    scrolling_ = false;
    updatetablebar_();
}

void xgrdstd::updatetablebar_()
{
    if (scrolling_)
        return;
    const int visible = visiblerows();
    const int total = model_->total();
    // Without the blocker, setRange and setValue would emit valueChanged and run tablescrolled_
    // for a change the user did not make.
    const QSignalBlocker block(tablebar_);
    // 1000 rows with 20 visible give a range of 0 to 980, so the last value shows the last full
    // screen.
    tablebar_->setRange(0, qMax(0, total - visible));
    tablebar_->setPageStep(visible);
    tablebar_->setSingleStep(1);
    tablebar_->setValue(model_->placeOf(verticalScrollBar()->value()));
    const Qt::ScrollBarPolicy policy = total > visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    // The policy is set on a change alone: setting it lays the view out again, and the resize that
    // follows comes back here through resizeEvent.
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
}

void xgrdstd::rowsread_()
{
    platform::Cursor* c = model_->cursor();
    // A current row already there is kept. Otherwise the alias's record becomes current as soon as
    // its row is among those held.
    if (currentIndex().isValid() || !c || c->unread() || c->eof() || c->recno() == 0)
        return;
    const int row = model_->viewRow(model_->heldPlaceOf(c->recno()));
    if (row < 0)
        return;
    syncing_ = true;
    // Auto-scroll is turned off for the moment, because setCurrentIndex would otherwise scroll the
    // view while rows are still being read.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    setCurrentIndex(model_->index(row, 0));
    setAutoScroll(scrolls);
    syncing_ = false;
}

// Keeps the same rows on screen when others come or go above them: with view row 10 on top, 50
// rows inserted at 0 move the bar to 60. Changes below the top row need no move.
void xgrdstd::rowsshifted_(int first, int by)
{
    QScrollBar* bar = verticalScrollBar();
    const int top = bar->value();
    if (first > top || by == 0)
        return;
    // The range is renewed first, because the bar would cut a value beyond its old maximum.
    updateGeometries();
    const bool was = scrolling_;
    scrolling_ = true;
    bar->setValue(qMax(0, top + by));
    scrolling_ = was;
}

void xgrdstd::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // the current row going out of the rows held leaves no other current: the
    // alias's record stays where it is
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    // This must come before the base class, which would make a neighbouring row current;
    // currentchanged_ would then move the alias to it.
    if (row >= start && row <= end) {
        syncing_ = true;
        selectionModel()->clearCurrentIndex();
        clearSelection();
        syncing_ = false;
    }
    xgrd::rowsAboutToBeRemoved(parent, start, end);
}

void xgrdstd::resizeEvent(QResizeEvent* event)
{
    xgrd::resizeEvent(event);
    // One row more than the whole ones, for the row cut off at the lower edge.
    model_->setScreenRows(visiblerows() + 1);
    const int top = model_->placeOf(verticalScrollBar()->value());
    holdrows_(top, top + visiblerows() - 1);
    updatetablebar_();
}

// The base class can move only among the rows held, so the rows a key may reach are held first.
// Ctrl+Home and Ctrl+End are answered here, since they aim at the ends of the whole table.
QModelIndex xgrdstd::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (!currentIndex().isValid())
        syncrow();
    const int total = model_->total();
    if (total == 0)
        return xgrd::moveCursor(action, modifiers);
    const int visible = visiblerows();
    const int column = currentIndex().isValid() ? currentIndex().column() : qMax(0, horizontalHeader()->logicalIndexAt(0));
    if ((modifiers & Qt::ControlModifier) && action == MoveEnd) {
        // With 100 rows and 10 visible, rows 89 to 99 are held. The total is asked again
        // afterwards, as holding rows may change it.
        holdrows_(total - 1 - visible, total - 1);
        return model_->indexAt(model_->total() - 1, column);
    }
    if ((modifiers & Qt::ControlModifier) && action == MoveHome) {
        holdrows_(0, visible);
        return model_->indexAt(0, column);
    }
    if (!currentIndex().isValid()) {
        // no current row: the first row shown
        const int top = model_->placeOf(verticalScrollBar()->value());
        holdrows_(top, top + visible);
        return model_->indexAt(top, column);
    }
    // the rows a page away either way are held before the view moves among them
    const int place = currentrow();
    // Two screens either way: from place 50 with 10 rows visible, 30 to 70 are held.
    holdrows_(place - 2 * visible, place + 2 * visible);
    return xgrd::moveCursor(action, modifiers);
}

void xgrdstd::afterrowcolchange(int column)
{
    (void)column;
    platform::Cursor* c = model_->cursor();
    // Runs after the alias has moved, so nRecNo takes the new record, or 0 at end of file.
    nRecNo = c && !c->eof() ? c->recno() : 0;
    DataSourceAccess::moved(thisform(), recordsource);
}

void xgrdstd::paintEvent(QPaintEvent* event)
{
    xgrd::paintEvent(event);
    QHeaderView* hh = horizontalHeader();
    QHeaderView* vh = verticalHeader();
    if (hh->count() == 0 || vh->count() == 0)
        return;
    // The lines end where the cells end, as QTableView's own do.
    const bool rtl = isRightToLeft();
    // Columns 600 pixels wide in all, scrolled by 150, leave 450 pixels of cells. From right to
    // left they start at the viewport's right edge.
    const int cellsWidth = hh->length() - hh->offset();
    const QRect cells(rtl ? viewport()->width() - cellsWidth : 0, 0, cellsWidth, vh->length() - vh->offset());
    const QRect area = event->rect() & cells;
    if (area.isEmpty())
        return;
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    const QColor color = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &opt, this)));
    QPainter p(viewport());
    // Visual indexes are used, as moved columns are drawn in screen order. From right to left the
    // lower index lies at the right edge of the area, so the two ends change places.
    const int firstColumn = hh->visualIndexAt(rtl ? area.right() : area.left());
    int lastColumn = hh->visualIndexAt(rtl ? area.left() : area.right());
    if (lastColumn < 0)
        lastColumn = hh->count() - 1;
    for (int v = qMax(firstColumn, 0); v <= lastColumn; ++v) {
        const int logical = hh->logicalIndex(v);
        if (hh->isSectionHidden(logical))
            continue;
        // A column at 100 that is 50 wide gets its line at 149, its last pixel; from right to left
        // the line takes the first pixel.
        const int x = hh->sectionViewportPosition(logical) + (rtl ? 0 : hh->sectionSize(logical) - 1);
        p.fillRect(QRect(x, area.top(), 1, area.height()), color);
    }
}

// The alias may have moved while the focus was elsewhere, so the current row is brought to its
// record before the search cells start.
void xgrdstd::focusInEvent(QFocusEvent* event)
{
    syncrow();
    for (xtxtsearchgrid* s : findChildren<xtxtsearchgrid*>(Qt::FindDirectChildrenOnly))
        s->startsearch();
    xgrd::focusInEvent(event);
}

// The search cell is created at the first request for its column and found again among the grid's
// children later. Columns of another cell class give null.
xtxtsearchgrid* xgrdstd::searchcell(int section)
{
    xclmnstd* c = column(section);
    if (!c || c->cellclass.compare(u"xtxtsearchgrid", Qt::CaseInsensitive) != 0)
        return nullptr;
    for (xtxtsearchgrid* s : findChildren<xtxtsearchgrid*>(Qt::FindDirectChildrenOnly))
        if (s->column() == c)
            return s;
    auto* s = new xtxtsearchgrid(c, this);
    s->hide();
    s->Init();
    return s;
}

void xgrdstd::keyPressEvent(QKeyEvent* event)
{
    // A single editable column turns the search off for the whole grid, so typed keys go to the
    // view. A key the search cell does not take goes there too.
    const bool readonly = std::all_of(columns_.begin(), columns_.end(), [](const xclmnstd* c) { return c->readonly; });
    if (readonly && currentIndex().isValid())
        if (xtxtsearchgrid* s = searchcell(currentIndex().column()); s && s->handlekey(*event)) {
            event->accept();
            return;
        }
    xgrd::keyPressEvent(event);
}

// --- settings ------------------------------------------------------------------------------

bool xgrdstd::parseparam(const CtrlArray& rows)
{
    LookTemplate::apply(
        rows, [this] { return datasession(); }, activeTemplates_,
        [this](const QString& name, const CtrlRow& row) { setproperty(name, row.value); });
    return true;
}

const PropertyTable<xgrdstd>& xgrdstd::properties()
{
    using P = PropertyTable<xgrdstd>;
    using T = xgrdstd;
    // Position and size go straight to the widget, and each setter keeps the other coordinate as
    // it is.
    static const P table{
        P::computed(
            "TOP", [](const T& g) { return Value(g.y()); },
            [](T& g, const Value& v) { g.move(g.x(), PropertyBag::toInt(v)); }),
        P::computed(
            "LEFT", [](const T& g) { return Value(g.x()); },
            [](T& g, const Value& v) { g.move(PropertyBag::toInt(v), g.y()); }),
        P::computed(
            "WIDTH", [](const T& g) { return Value(g.width()); },
            [](T& g, const Value& v) { g.resize(PropertyBag::toInt(v), g.height()); }),
        P::computed(
            "HEIGHT", [](const T& g) { return Value(g.height()); },
            [](T& g, const Value& v) { g.resize(g.width(), PropertyBag::toInt(v)); }),
        P::computed(
            "VISIBLE", [](const T& g) { return Value(!g.isHidden()); },
            [](T& g, const Value& v) { g.setVisible(PropertyBag::toLogical(v)); }),
        P::member("RECORDSOURCE", &T::recordsource),
        P::readonly("NRECNO", &T::nRecNo),
        P::member("LLOCALNAVIGATION", &T::lLocalNavigation),
    };
    return table;
}

bool xgrdstd::setproperty(const QString& name, const Value& value)
{
    const QString upper = name.trimmed().toUpper();
    // The grid's own properties are tried first, then those for resizing, and the bag takes what
    // neither accepts. getproperty keeps this order, so a value is found where it was put.
    if (!properties().set(*this, upper, value) && !resizeproperties().set(*this, upper, value))
        bag_.set(name.trimmed(), value);
    return true;
}

std::optional<Value> xgrdstd::getproperty(const QString& name) const
{
    const QString upper = name.trimmed().toUpper();
    if (auto v = properties().get(*this, upper))
        return v;
    if (auto v = resizeproperties().get(*this, upper))
        return v;
    return bag_.value(name.trimmed());
}

// --- release ---------------------------------------------------------------------------------

void xgrdstd::release()
{
    if (released_)
        return;
    // Set before the work starts, so a second call, even one made from a hook below, returns at
    // once. The geometry and the columns are saved before the linked objects are let go.
    released_ = true;
    ControlProfile::write(this, ControlProfile::geometry(this));
    for (xclmnstd* c : std::as_const(columns_))
        c->release();
    releaselinkedobject();
}

void xgrdstd::releaselinkedobject()
{
    // Objects held by the columns go first, then those of the widgets named "cell" at any depth,
    // and the grid's own last. Each holder is called through its own HookCall.
    for (xclmnstd* c : std::as_const(columns_))
        for (QObject* o : c->children())
            if (auto* h = dynamic_cast<LinkedObjectHolder*>(o))
                HookCall::run([h] { h->releaselinkedobject(); });
    const QList<QWidget*> cells = findChildren<QWidget*>(QStringLiteral("cell"));
    for (QWidget* w : cells)
        if (auto* h = dynamic_cast<LinkedObjectHolder*>(w))
            HookCall::run([h] { h->releaselinkedobject(); });
    if (QObject* o = oLinkedObject.data())
        Releasable::releaseobject(o);
}

QPointer<QObject>* xgrdstd::linkslot(const QString& mode)
{
    // Gives the address of the pointer, so that the caller can set it. The mode must match in
    // upper case; another mode gives null.
    return mode == u"LINKED" ? &oLinkedObject : nullptr;
}

} // namespace framework
