#pragma once
// Property templates of table `looktmpl`: a template name gives an ini string of
// settings, applied by the parseparam of forms, form sets and grids.

#include "framework/core/CtrlArray.h"
#include "platform/db/DataSession.h"

#include <QStringList>
#include <climits>
#include <functional>
#include <optional>

namespace framework {

class LookTemplate {
public:
    // The settings of the template whose trimmed name equals `name` exactly, as
    // [name, value] rows; nullopt when there is no such template or it yields no
    // settings. `looktmpl` is opened and closed in the session around the look-up
    // and the selected alias is selected again.
    static std::optional<CtrlArray> rows(platform::DataSession& session, const QString& name);
    // Hands the rows with a name to `set` in order, the name trimmed; a "TEMPLATE" row
    // applies the rows of that template, read in `session()`, in its place. A template
    // already being applied (in `active`) is skipped, as is any beyond `maxDepth`
    // nested ones, or any when there is no session.
    static void apply(const CtrlArray& rows, const std::function<platform::DataSession*()>& session,
                      QStringList& active, const std::function<void(const QString&, const CtrlRow&)>& set,
                      int maxDepth = INT_MAX);
};

} // namespace framework
