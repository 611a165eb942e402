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

xgrdstd::xgrdstd(QWidget* parent) : xgrd(parent), model_(new CursorTableModel(this))
{
    setresizedefaults(QStringLiteral("S"), QStringLiteral("LRTB"));
    setModel(model_);
    setItemDelegate(new GridTextDelegate(this));
    setVerticalScrollBar(new GridScrollBar(Qt::Vertical, this));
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
    connect(model_, &CursorTableModel::windowMoved, this, &xgrdstd::windowmoved_);
    connect(model_, &CursorTableModel::rowsRead, this, &xgrdstd::rowsread_);
    connect(model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { rowsshifted_(first, last, last - first + 1); });
    connect(model_, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { rowsshifted_(first, last, -(last - first + 1)); });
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
    model_->bind(nullptr, QString(), {});
}

xclmnstd* xgrdstd::addcolumn(int field, int n)
{
    auto* c = new xclmnstd(this, n);
    c->Init();
    c->field = field;
    if (platform::DataSession* s = datasession())
        if (platform::Cursor* cur = s->cursor(recordsource); cur && field >= 0 && field < cur->def().fields.size())
            c->controlsource = recordsource + u'.' + cur->def().fields[field].name;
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
    for (int i = 0; i < fields.size(); ++i) {
        const platform::FieldDef& f = fields[i];
        if (omittedfields.contains(f.name, Qt::CaseInsensitive))
            continue;
        xclmnstd* c = addcolumn(i, ++n);
        c->bound = true;
        QString caption = captions.value(f.name).trimmed();
        if (caption.isEmpty())
            caption = f.caption.trimmed();   // a cursor's own caption of its field
        c->hdr()->caption = caption.isEmpty() ? f.name : caption;
        // as wide as the field shows (a very wide one as wide as WidestChars), and
        // never narrower than its caption: a centred caption stays in view
        if (c->width <= 0)
            c->width = std::max(fieldwidth(f), captionwidth(c->hdr()->caption));
        c->readonly = true;
    }
    bindcolumns();
}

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
    for (xclmnstd* c : std::as_const(columns_))
        if (c->columnorder > 0 && c->columnorder <= columns_.size())
            h->moveSection(h->visualIndex(c->section_), c->columnorder - 1);
}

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

int xgrdstd::captionwidth(const QString& caption) const
{
    const QHeaderView* h = horizontalHeader();
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    return h->fontMetrics().horizontalAdvance(caption) + 2 * margin + 2;
}

xclmnstd* xgrdstd::column(int section) const
{
    return section >= 0 && section < columns_.size() ? columns_[section] : nullptr;
}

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
    syncing_ = true;
    model_->reload();
    syncing_ = false;
    syncrow();
}

void xgrdstd::syncrow()
{
    platform::Cursor* c = model_->cursor();
    if (!c)
        return;
    const qint64 recno = c->eof() ? 0 : c->recno();
    if (recno == model_->recnoAt(currentrow()) && recno != 0)
        return;
    syncing_ = true;
    const int row = model_->rowOf(recno);
    const int col = currentIndex().isValid() ? currentIndex().column() : 0;
    if (row >= 0) {
        setCurrentIndex(model_->index(row, col));
        scrollTo(model_->index(row, col));
    } else {
        selectionModel()->clearCurrentIndex();
    }
    syncing_ = false;
    nRecNo = recno;
}

int xgrdstd::currentrow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

bool xgrdstd::setcurrentrow(int row, int column)
{
    if (row < 0 || row >= model_->rowCount())
        return false;
    if (column < 0)
        column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(model_->index(row, column));
    return true;
}

void xgrdstd::currentchanged_(const QModelIndex& current, const QModelIndex& previous)
{
    if (syncing_ || !current.isValid())
        return;
    if (previous.isValid() && previous.row() == current.row())
        return;
    if (!HookCall::ask([&] { return beforerowcolchange(current.column()); }))
        return;
    if (platform::Cursor* c = model_->cursor()) {
        const qint64 recno = model_->recordAt(current.row());
        // a step to the next or previous row moves within the alias's window
        const int step = previous.isValid() ? current.row() - previous.row() : 0;
        const qint64 from = previous.isValid() ? model_->recnoAt(previous.row()) : 0;
        const bool stepped = (step == 1 || step == -1) && from != 0 && c->recno() == from && c->skip(step) &&
                             c->recno() == recno;
        if (!stepped && c->recno() != recno)
            c->goRecord(recno);
    }
    HookCall::run([&] { afterrowcolchange(current.column()); });
}

void xgrdstd::windowmoved_()
{
    platform::Cursor* c = model_->cursor();
    const int row = currentrow();
    if (row < 0 || (c && model_->recnoAt(row) == c->recno() && c->recno() != 0))
        return;
    syncing_ = true;
    selectionModel()->clearCurrentIndex();
    clearSelection();
    syncing_ = false;
}

void xgrdstd::rowsread_()
{
    platform::Cursor* c = model_->cursor();
    if (currentIndex().isValid() || !c || c->eof() || c->recno() == 0)
        return;
    const qint64 recno = c->recno();
    for (int i = model_->firstHeld(), end = i + model_->heldRows(); i < end; ++i) {
        if (model_->recnoAt(i) != recno)
            continue;
        syncing_ = true;
        setCurrentIndex(model_->index(i, 0));
        syncing_ = false;
        return;
    }
}

void xgrdstd::rowsshifted_(int first, int last, int by)
{
    (void)last;
    QScrollBar* bar = verticalScrollBar();
    const int top = bar->value();
    if (first > top || by == 0)
        return;
    updateGeometries();
    bar->setValue(top + by);
}

QModelIndex xgrdstd::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (!currentIndex().isValid())
        syncrow();
    if (!currentIndex().isValid() && model_->rowCount() > 0) {
        // no current row: the end asked for, else the first row shown
        const int column = qMax(0, horizontalHeader()->logicalIndexAt(0));
        if (action == MoveEnd)
            return model_->index(model_->rowCount() - 1, column);
        if (action != MoveHome)
            return model_->index(qMax(0, rowAt(0)), column);
    }
    return xgrd::moveCursor(action, modifiers);
}

void xgrdstd::afterrowcolchange(int column)
{
    (void)column;
    platform::Cursor* c = model_->cursor();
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
    const int cellsWidth = hh->length() - hh->offset();
    const QRect cells(rtl ? viewport()->width() - cellsWidth : 0, 0, cellsWidth, vh->length() - vh->offset());
    const QRect area = event->rect() & cells;
    if (area.isEmpty())
        return;
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    const QColor color = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &opt, this)));
    QPainter p(viewport());
    const int firstColumn = hh->visualIndexAt(rtl ? area.right() : area.left());
    int lastColumn = hh->visualIndexAt(rtl ? area.left() : area.right());
    if (lastColumn < 0)
        lastColumn = hh->count() - 1;
    for (int v = qMax(firstColumn, 0); v <= lastColumn; ++v) {
        const int logical = hh->logicalIndex(v);
        if (hh->isSectionHidden(logical))
            continue;
        const int x = hh->sectionViewportPosition(logical) + (rtl ? 0 : hh->sectionSize(logical) - 1);
        p.fillRect(QRect(x, area.top(), 1, area.height()), color);
    }
}

void xgrdstd::focusInEvent(QFocusEvent* event)
{
    syncrow();
    for (xtxtsearchgrid* s : findChildren<xtxtsearchgrid*>(Qt::FindDirectChildrenOnly))
        s->startsearch();
    xgrd::focusInEvent(event);
}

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
    released_ = true;
    ControlProfile::write(this, ControlProfile::geometry(this));
    for (xclmnstd* c : std::as_const(columns_))
        c->release();
    releaselinkedobject();
}

void xgrdstd::releaselinkedobject()
{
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
    return mode == u"LINKED" ? &oLinkedObject : nullptr;
}

} // namespace framework
