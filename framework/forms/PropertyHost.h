#pragma once
// Properties by name of a form or a form set: the declared ones through the typed
// hooks, any other one in the property bag; [name, value] rows applied in order,
// with "TEMPLATE" rows applying a looktmpl template in their place.

#include "framework/core/CtrlArray.h"
#include "framework/core/PropertyBag.h"
#include "platform/db/DataSession.h"

#include <QStringList>
#include <optional>

namespace framework {

class PropertyHost {
public:
    virtual ~PropertyHost() = default;

    PropertyBag& bag() { return bag_; }
    // Sets the property of that name (trimmed, case ignored): a declared one when the
    // name is one, else one created by name. True.
    virtual bool setproperty(const QString& name, const platform::Value& value, QObject* object = nullptr);
    std::optional<platform::Value> getproperty(const QString& name) const;
    // Applies [name, value] rows in order; "TEMPLATE" applies the looktmpl template
    // of that name (a template met again inside itself is skipped).
    bool parseparam(const CtrlArray& taParamArray);

protected:
    // Declared properties set by name (upper-case name); false when the name is none.
    virtual bool settypedproperty(const QString& upperName, const platform::Value& value, QObject* object) = 0;
    virtual std::optional<platform::Value> gettypedproperty(const QString& upperName) const = 0;
    // The session templates are read from; nullptr skips them.
    virtual platform::DataSession* templatesession() const = 0;

private:
    PropertyBag bag_;
    QStringList activeTemplates_;   // templates being applied, to stop cycles
};

} // namespace framework
