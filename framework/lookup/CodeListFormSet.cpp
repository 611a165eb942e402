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

using platform::Value;

namespace framework {

namespace {

using Kind = CodeListDescriptor::Kind;

// The name prefix of a box's control by its kind.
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

QWidget* CodeListFormSet::makeboxwidget(const Box& b, QWidget* parent)
{
    platform::DataSession* s = datasession();
    const QString alias = s ? s->selectedAlias() : QString();
    const platform::Cursor* cur = s ? s->cursor(alias) : nullptr;
    const platform::FieldDef* f = cur && !b.field.isEmpty() ? cur->def().field(b.field) : nullptr;
    const Kind kind = CodeListDescriptor::kindOf(b, f);
    QWidget* w = nullptr;
    DataBoundControl* bound = nullptr;
    switch (kind) {
    case Kind::Check: {
        auto* box = new xchkstd(parent);
        box->setText(QString());
        w = box;
        bound = box;
        break;
    }
    case Kind::Edit: {
        auto* box = new xedtstd(parent);
        w = box;
        bound = box;
        break;
    }
    case Kind::OptionGroup: {
        auto* box = new xopgbase(parent);
        QStringList captions;
        for (const CodeListDescriptor::Option& o : b.options)
            captions << o.caption;
        box->setoptions(captions);
        w = box;
        bound = box;
        break;
    }
    case Kind::DropDown: {
        auto* box = new xcbobase(parent);
        QList<xcbobase::Item> items;
        for (const CodeListDescriptor::Option& o : b.options)
            items << xcbobase::Item{o.caption, o.code};
        box->setitems(items);
        w = box;
        bound = box;
        break;
    }
    default: {
        auto* box = new xtxtbase(parent);
        w = box;
        bound = box;
        break;
    }
    }
    if (f) {
        w->setObjectName(prefixof(kind) + f->name);
        bound->controlsource = alias + u'.' + f->name;
    }
    bound->initcontrol();
    if (auto* t = qobject_cast<xtxtbase*>(w))
        t->setReadOnly(b.readonly);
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
    int rows = 0;
    for (const Box& b : std::as_const(d_.boxes)) {
        QWidget* w = makeboxwidget(b, form);
        if (w->objectName().isEmpty())
            w->setObjectName(QStringLiteral("txt") + (b.field.isEmpty() ? QString::number(rows) : b.field));
        if (!row || !b.sameRow) {
            auto* label = new xlblstd(form);
            label->setObjectName(QStringLiteral("lbl") + (b.field.isEmpty() ? QString::number(rows) : b.field));
            label->setText(labelof(b));
            label->setBuddy(w);
            row = new QHBoxLayout;
            const bool tall = qobject_cast<xedtstd*>(w) || qobject_cast<xopgbase*>(w);
            layout_->addWidget(label, rows, 0, Qt::AlignLeft | (tall ? Qt::AlignTop : Qt::AlignVCenter));
            layout_->addLayout(row, rows, 1);
            ++rows;
        }
        row->addWidget(w);
    }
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
    for (int r = 0; r < layout_->rowCount(); ++r)
        if (QLayoutItem* it = layout_->itemAtPosition(r, 0))
            if (auto* l = qobject_cast<QLabel*>(it->widget()))
                out << l->text();
    return out;
}

} // namespace framework
