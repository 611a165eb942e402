#include "framework/lookup/BoxBuilder.h"

#include "framework/binding/xcbobase.h"
#include "framework/binding/xchkstd.h"
#include "framework/binding/xedtstd.h"
#include "framework/binding/xopgbase.h"
#include "framework/binding/xtxtbasecopy.h"
#include "framework/controls/xlblstd.h"
#include "platform/db/DataSession.h"
#include "platform/db/Database.h"

#include <QGridLayout>
#include <QHBoxLayout>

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

QWidget* BoxBuilder::makebox(const Box& b, platform::DataSession* s, const QString& alias, QWidget* parent,
                             const Copies& copies)
{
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
        xtxtbase* box = nullptr;
        if (copies.isEmpty()) {
            box = new xtxtbase(parent);
        } else {
            auto* copying = new xtxtbasecopy(parent);
            copying->copies = copies;
            box = copying;
        }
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

QString BoxBuilder::labelof(const Box& b, platform::DataSession* s, const QString& table)
{
    if (b.label)
        return *b.label;
    if (b.field.isEmpty() || !s)
        return QString();
    return s->database().fieldProperty(table, b.field, u"CAPTION").text().trimmed();
}

QGridLayout* BoxBuilder::build(QWidget* form, const QList<Box>& boxes, const Make& make, const Label& label)
{
    auto* layout = new QGridLayout(form);
    QHBoxLayout* row = nullptr;
    int rows = 0;
    for (const Box& b : boxes) {
        QWidget* w = make(b, form);
        if (w->objectName().isEmpty())
            w->setObjectName(QStringLiteral("txt") + (b.field.isEmpty() ? QString::number(rows) : b.field));
        if (!row || !b.sameRow) {
            auto* l = new xlblstd(form);
            l->setObjectName(QStringLiteral("lbl") + (b.field.isEmpty() ? QString::number(rows) : b.field));
            l->setText(label(b));
            l->setBuddy(w);
            row = new QHBoxLayout;
            const bool tall = qobject_cast<xedtstd*>(w) || qobject_cast<xopgbase*>(w);
            layout->addWidget(l, rows, 0, Qt::AlignLeft | (tall ? Qt::AlignTop : Qt::AlignVCenter));
            layout->addLayout(row, rows, 1);
            ++rows;
        }
        row->addWidget(w);
    }
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

QStringList BoxBuilder::labels(const QGridLayout* layout)
{
    QStringList out;
    if (!layout)
        return out;
    for (int r = 0; r < layout->rowCount(); ++r)
        if (QLayoutItem* it = layout->itemAtPosition(r, 0))
            if (auto* l = qobject_cast<QLabel*>(it->widget()))
                out << l->text();
    return out;
}

QWidget* BoxBuilder::control(const QWidget* form, const QString& field)
{
    if (!form || field.isEmpty())
        return nullptr;
    for (const char* prefix : {"txt", "chk", "edt", "opg", "cbo"})
        if (QWidget* w = form->findChild<QWidget*>(QString::fromLatin1(prefix) + field))
            return w;
    return nullptr;
}

} // namespace framework
