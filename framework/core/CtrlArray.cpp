#include "framework/core/CtrlArray.h"

namespace framework {

void CtrlArray::fill(const QString& name, const platform::Value& value, QObject* object)
{
    for (CtrlRow& r : rows_) {
        if (r.name.isEmpty()) {
            r = CtrlRow{name, value, object};
            return;
        }
    }
    append(name, value, object);
}

const CtrlRow* CtrlArray::find(QStringView name) const
{
    for (const CtrlRow& r : rows_)
        if (!r.name.isEmpty() && QStringView(r.name).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

} // namespace framework
