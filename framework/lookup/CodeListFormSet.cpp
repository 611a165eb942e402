#include "framework/lookup/CodeListFormSet.h"

#include "framework/binding/xcbobase.h"
#include "framework/binding/xchkstd.h"
#include "framework/binding/xedtstd.h"
#include "framework/binding/xopgbase.h"
#include "framework/binding/xtxtbase.h"
#include "framework/controls/xlblstd.h"
#include "framework/forms/xfrmstd.h"
#include "framework/grid/xgrdstd.h"
#include "framework/procs/DataFunc.h"
#include "platform/db/Database.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>

using platform::Value;

namespace framework {

namespace {

using Kind = CodeListDescriptor::Kind;

// The name prefix of a box's control by its kind.
// The characters a text box of the field shows: its mask's, else the field's
// width (a number with its separators, a date with its points); 0 for a memo.
int shownwidth(const platform::FieldDef& f, const QString& mask)
{
    if (!mask.trimmed().isEmpty())
        return int(mask.trimmed().size());
    switch (f.type) {
    case platform::FieldType::Character: return f.width;
    case platform::FieldType::Numeric:
    case platform::FieldType::Integer: return f.width + f.width / 3 + 1;
    case platform::FieldType::Date: return 10;
    case platform::FieldType::DateTime: return 19;
    default: return 0;
    }
}

QString prefixof(Kind kind)
{
    switch (kind) {
    case Kind::Check: return QStringLiteral("chk");
    case Kind::Edit: return QStringLiteral("edt");
    case Kind::OptionGroup: return QStringLiteral("opg");
    case Kind::DropDown: return QStringLiteral("cbo");
    default: return QStringLiteral("txt");
    }
}

} // namespace

CodeListFormSet::CodeListFormSet(CodeListDescriptor descriptor, platform::Database* db, QObject* parent)
    : xfrmsetdatalookup(db, parent), d_(std::move(descriptor))
{
    setObjectName(d_.form);
    caption = d_.caption;
    cdatasource = d_.datasource;
}

bool CodeListFormSet::load()
{
    platform::DataSession& s = *datasession();
    if (!DataFunc::DBOpenAlias(s, QStringLiteral("data!") + d_.table, d_.table))
        return false;
    platform::Cursor* c = s.cursor(d_.table);
    if (d_.buffermode != c->bufferMode())
        c->setBufferMode(d_.buffermode);
    c->goTop();
    return true;
}

void CodeListFormSet::unload()
{
    DataFunc::DBCloseAlias(*datasession(), d_.table);
}

QTableView* CodeListFormSet::makebrowsegrid(QWidget* parent)
{
    platform::DataSession* s = datasession();
    auto* grid = new xgrdstd(parent);
    grid->recordsource = s ? s->selectedAlias() : d_.table;
    grid->omittedfields = hiddenfields();
    grid->Init();
    return grid;
}

void CodeListFormSet::createforms()
{
    xfrmsetdatalookup::createforms();
    if (xfrmstd* d = frmData())
        builddataform(d);
    // a list without a caption of its own titles its windows with its table's
    platform::DataSession* s = datasession();
    const auto def = s && d_.caption.trimmed().isEmpty() ? s->database().table(d_.table) : nullptr;
    if (def && !def->caption.trimmed().isEmpty()) {
        if (xfrmstd* b = frmBrowse())
            b->setcaption(def->caption + QStringLiteral(" - pregled"));
        if (xfrmstd* d = frmData())
            d->setcaption(def->caption + QStringLiteral(" - unos/izmjena"));
    }
}

bool CodeListFormSet::setstartmode()
{
    const bool ok = xfrmsetdatalookup::setstartmode();
    // a browse form that opens maximised fills the work area when first shown
    xfrmstd* b = frmBrowse();
    QMdiSubWindow* sw = b && b->visible() ? b->subwindow() : nullptr;
    if (d_.browsemaximized && !filled_ && sw && sw->mdiArea()) {
        sw->setGeometry(QRect(QPoint(0, 0), sw->mdiArea()->viewport()->size()));
        filled_ = true;
    }
    return ok;
}

QString CodeListFormSet::labelof(const Box& b) const
{
    if (b.label)
        return *b.label;
    platform::DataSession* s = datasession();
    if (b.field.isEmpty() || !s)
        return QString();
    return s->database().fieldProperty(d_.table, b.field, u"CAPTION").text().trimmed();
}

QWidget* CodeListFormSet::newbox(const Box& b, Kind kind, QWidget* parent)
{
    switch (kind) {
    case Kind::Check: {
        auto* box = new xchkstd(parent);
        box->setText(b.text);
        return box;
    }
    case Kind::Edit:
        return new xedtstd(parent);
    case Kind::OptionGroup: {
        auto* box = new xopgbase(parent);
        QStringList captions;
        for (const CodeListDescriptor::Option& o : b.options)
            captions << o.caption;
        box->setoptions(captions);
        return box;
    }
    case Kind::DropDown: {
        auto* box = new xcbobase(parent);
        QList<xcbobase::Item> items;
        for (const CodeListDescriptor::Option& o : b.options)
            items << xcbobase::Item{o.caption, o.code};
        box->setitems(items);
        return box;
    }
    default:
        return new xtxtbase(parent);
    }
}

QWidget* CodeListFormSet::makeboxwidget(const Box& b, QWidget* parent)
{
    platform::DataSession* s = datasession();
    const QString alias = s ? s->selectedAlias() : QString();
    const platform::Cursor* cur = s ? s->cursor(alias) : nullptr;
    const platform::FieldDef* f = cur && !b.field.isEmpty() ? cur->def().field(b.field) : nullptr;
    const Kind kind = CodeListDescriptor::kindOf(b, f);
    QWidget* w = newbox(b, kind, parent);
    auto* bound = dynamic_cast<DataBoundControl*>(w);
    if (f) {
        w->setObjectName(prefixof(kind) + f->name);
        if (bound)
            bound->controlsource = alias + u'.' + f->name;
    }
    if (bound)
        bound->initcontrol();
    if (auto* t = qobject_cast<xtxtbase*>(w)) {
        t->setReadOnly(b.readonly);
        // as wide as what the field holds (at most fifty characters)
        if (const int chars = f ? shownwidth(*f, t->inputmask) : 0; chars > 0) {
            const QFontMetrics fm = t->fontMetrics();
            const int margins = t->textMargins().left() + t->textMargins().right() + 20;
            t->setFixedWidth(fm.horizontalAdvance(QString(std::min(chars, 50), u'0')) + fm.horizontalAdvance(u'W') + margins);
        }
    }
    else if (auto* e = qobject_cast<xedtstd*>(w))
        e->setReadOnly(b.readonly);
    else if (b.readonly)
        w->setEnabled(false);   // a tick, a button or an item cannot be chosen
    return w;
}

void CodeListFormSet::builddataform(xfrmstd* form)
{
    layout_ = new QGridLayout(form);
    QHBoxLayout* row = nullptr;
    int rows = 0;        // of the grid, headings included
    int boxrows = 0;     // of labelled boxes: the name of a box bound to no field
    for (const Box& b : std::as_const(d_.boxes)) {
        const QString name = b.field.isEmpty() ? QString::number(boxrows) : b.field;
        QWidget* w = makeboxwidget(b, form);
        if (w->objectName().isEmpty())
            w->setObjectName(QStringLiteral("txt") + name);
        const bool tall = qobject_cast<xedtstd*>(w) || qobject_cast<xopgbase*>(w);
        if (!row || !b.sameRow) {
            if (!b.heading.isEmpty()) {
                auto* heading = new xlblstd(form);
                heading->setObjectName(QStringLiteral("hdg") + name);
                heading->setText(b.heading);
                QFont bold = heading->font();
                bold.setBold(true);
                heading->setFont(bold);
                layout_->addWidget(heading, rows++, 0, 1, 2);
            }
            auto* label = new xlblstd(form);
            label->setObjectName(QStringLiteral("lbl") + name);
            label->setText(labelof(b));
            label->setBuddy(w);
            row = new QHBoxLayout;
            layout_->addWidget(label, rows, 0, Qt::AlignLeft | (tall ? Qt::AlignTop : Qt::AlignVCenter));
            layout_->addLayout(row, rows, 1);
            ++rows;
            ++boxrows;
        } else if (b.label && !b.label->isEmpty()) {
            auto* label = new xlblstd(form);
            label->setObjectName(QStringLiteral("lbl") + name);
            label->setText(*b.label);
            label->setBuddy(w);
            row->addSpacing(8);
            row->addWidget(label, 0, tall ? Qt::AlignTop : Qt::AlignVCenter);
        }
        // a memo beside other boxes is a few lines high, one of its own a few more
        if (auto* e = qobject_cast<xedtstd*>(w)) {
            const int lines = b.sameRow || row->count() > 0 ? 3 : 5;
            e->setFixedHeight(e->fontMetrics().lineSpacing() * lines + 2 * e->frameWidth() + 8);
        }
        row->addWidget(w, qobject_cast<xedtstd*>(w) ? 1 : 0);
    }
    // the boxes of a row keep their widths; what is left stays on the right
    for (int r = 0; r < layout_->rowCount(); ++r)
        if (QLayoutItem* it = layout_->itemAtPosition(r, 1); it && it->layout())
            if (auto* h = qobject_cast<QHBoxLayout*>(it->layout()))
                h->addStretch(0);
    layout_->setColumnStretch(1, 1);
    layout_->setAlignment(Qt::AlignTop);
    form->resize(form->sizeHint().expandedTo(QSize(420, 0)));
}

xtxtbase* CodeListFormSet::box(const QString& field) const
{
    xfrmstd* d = frmData();
    return d ? d->findChild<xtxtbase*>(QStringLiteral("txt") + field) : nullptr;
}

QWidget* CodeListFormSet::control(const QString& field) const
{
    xfrmstd* d = frmData();
    if (!d || field.isEmpty())
        return nullptr;
    for (const char* prefix : {"txt", "chk", "edt", "opg", "cbo"})
        if (QWidget* w = d->findChild<QWidget*>(QString::fromLatin1(prefix) + field))
            return w;
    return nullptr;
}

QStringList CodeListFormSet::labels() const
{
    QStringList out;
    if (!layout_)
        return out;
    for (int r = 0; r < layout_->rowCount(); ++r) {
        if (QLayoutItem* it = layout_->itemAtPosition(r, 0))
            if (auto* l = qobject_cast<QLabel*>(it->widget()); l && !l->objectName().startsWith(u"hdg"))
                out << l->text();
        if (QLayoutItem* it = layout_->itemAtPosition(r, 1); it && it->layout())
            for (int i = 0; i < it->layout()->count(); ++i)
                if (auto* l = qobject_cast<QLabel*>(it->layout()->itemAt(i)->widget()))
                    out << l->text();
    }
    return out;
}

} // namespace framework
