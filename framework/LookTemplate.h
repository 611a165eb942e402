#pragma once
// Property templates of table `looktmpl`: a template name gives an ini string of
// settings, applied by the parseparam of forms, form sets and grids.

#include "framework/CtrlArray.h"
#include "platform/DataSession.h"

#include <optional>

namespace framework {

class LookTemplate {
public:
    // The settings of the template whose trimmed name equals `name` exactly, as
    // [name, value] rows; nullopt when there is no such template or it yields no
    // settings. `looktmpl` is opened and closed in the session around the look-up
    // and the selected alias is selected again.
    static std::optional<CtrlArray> rows(platform::DataSession& session, const QString& name);
};

} // namespace framework
