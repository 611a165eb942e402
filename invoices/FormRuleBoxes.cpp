#include "invoices/FormRuleBoxes.h"

#include "framework/binding/DataBoundControl.h"
#include "framework/forms/FrameworkContext.h"
#include "platform/db/Cursor.h"

#include <QWidget>

namespace invoices {

using platform::Value;

QString FormRuleBoxes::fieldof(const framework::DataBoundControl& box)
{
    const QString& source = box.controlsource;
    const qsizetype dot = source.lastIndexOf(u'.');
    return dot < 0 ? QString() : source.mid(dot + 1).trimmed().toLower();
}

framework::DataBoundControl* FormRuleBoxes::boxof(const QWidget* form, const QString& field)
{
    if (!form || field.isEmpty())
        return nullptr;
    const QString want = field.trimmed().toLower();
    const QList<QWidget*> all = form->findChildren<QWidget*>();
    for (QWidget* w : all)
        if (auto* b = dynamic_cast<framework::DataBoundControl*>(w); b && fieldof(*b) == want)
            return b;
    return nullptr;
}

Value FormRuleBoxes::value(const QString& name) const
{
    if (framework::DataBoundControl* b = boxof(form_, name))
        return b->value();
    if (row_ && !row_->eof() && row_->def().fieldIndex(name) >= 0)
        return row_->value(name);
    return Value(QString());
}

bool FormRuleBoxes::pending(const QString& box) const
{
    framework::DataBoundControl* b = boxof(form_, box);
    return b && b->lUpdated();
}

void FormRuleBoxes::set(const QString& box, const Value& v)
{
    if (framework::DataBoundControl* b = boxof(form_, box))
        b->setvalue(v);
    else
        write(box, v);
}

void FormRuleBoxes::write(const QString& field, const Value& v)
{
    if (!row_ || row_->eof() || row_->def().fieldIndex(field) < 0)
        return;
    row_->setValue(field, v);
    if (framework::DataBoundControl* b = boxof(form_, field))
        b->refreshme();
}

void FormRuleBoxes::enable(const QString& box, bool on)
{
    if (auto* w = dynamic_cast<QWidget*>(boxof(form_, box)))
        w->setEnabled(on);
}

void FormRuleBoxes::tell(const QString& text)
{
    framework::FrameworkContext::instance().sink()->messageBox(text, framework::MessageSink::IconExclamation);
}

} // namespace invoices
