/*
 * Reads and writes the named values of retobj, where an ok that is missing or not logical counts
 * as false.
 */
#include "shipments/zbirna/DialogParameter.h"

namespace shipments {

bool DialogParameter::ok() const
{
    const std::optional<platform::Value> v = retobj.value(u"ok");
    return v && v->isLogical() && v->logical();
}

void DialogParameter::setok(bool ok)
{
    retobj.set(QStringLiteral("ok"), platform::Value(ok));
}

platform::Value DialogParameter::answer(QStringView name) const
{
    return retobj.value(name).value_or(platform::Value());
}

DialogParameter DialogParameter::status(const platform::Value& statuscode)
{
    // The constructor has set ok to false, so only statuscode is added.
    DialogParameter p;
    p.setanswer(QStringLiteral("statuscode"), statuscode);
    return p;
}

} // namespace shipments
