/*
 * Routes a property name either to the typed hooks of the derived class or to the bag. Both
 * directions normalise the name first, so " Caption " and "CAPTION" are one property.
 */
#include "framework/forms/PropertyHost.h"

#include "framework/core/HookCall.h"
#include "framework/procs/LookTemplate.h"

using platform::Value;

namespace framework {

namespace {
constexpr int MaxTemplateDepth = 16;
} // namespace

bool PropertyHost::setproperty(const QString& name, const Value& value, QObject* object)
{
    const QString n = name.trimmed().toUpper();
    if (n.isEmpty())
        return true;
    if (!HookCall::ask([&] { return settypedproperty(n, value, object); }, true))
        bag_.set(n, value, object);
    return true;
}

std::optional<Value> PropertyHost::getproperty(const QString& name) const
{
    const QString n = name.trimmed().toUpper();
    // The typed hook is asked first, so a declared property hides a bag entry of the same name.
    if (auto v = gettypedproperty(n))
        return v;
    return bag_.value(n);
}

bool PropertyHost::parseparam(const CtrlArray& taParamArray)
{
    // Rows go through the virtual setproperty, so an override sees them too.
    LookTemplate::apply(
        taParamArray, [this] { return templatesession(); }, activeTemplates_,
        [this](const QString& name, const CtrlRow& row) { setproperty(name, row.value, row.object.data()); },
        MaxTemplateDepth);
    return true;
}

} // namespace framework
