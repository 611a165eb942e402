#include "framework/document/KeepEdits.h"

#include "framework/core/DataEntryControl.h"
#include "framework/forms/xfrmstd.h"

#include <QColor>

namespace framework {

KeepEdits::KeepEdits(xfrmstd* form) : form_(form), marked_(form && form->lupdated())
{
    if (!marked_)
        return;
    const QList<QObject*> all = form->findChildren<QObject*>();
    for (QObject* o : all)
        if (auto* d = dynamic_cast<DataEntryControl*>(o); d && d->lUpdated())
            boxes_.append(o);
}

KeepEdits::~KeepEdits()
{
    if (!form_ || !marked_)
        return;
    form_->setlupdated(true);
    for (const QPointer<QObject>& o : boxes_)
        if (auto* d = o ? dynamic_cast<DataEntryControl*>(o.data()) : nullptr) {
            d->setlUpdated(true);
            d->setTextColor(QColor(0, 0, 255));
        }
}

} // namespace framework
