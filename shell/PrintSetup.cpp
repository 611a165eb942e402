/*
 * Installs a print manager factory in the framework context; the manager it opens receives a
 * second factory that opens the report engine.
 */
#include "shell/PrintSetup.h"

#include "framework/forms/FrameworkContext.h"
#include "framework/print/xfrmstdprint.h"
#include "shell/grafreportengine.h"

namespace shell {

void PrintSetup::install(const QString& resourcesDir, const QString& machineId)
{
    // Captured by value, because the factories outlive this call and its arguments.
    auto engines = [resourcesDir](framework::CtrlArray& params, platform::DataSession& s) -> QObject* {
        return grafreportengine::open(params, s, resourcesDir);
    };
    framework::FrameworkContext::instance().setPrintManagerFactory(
        [engines, machineId](framework::CtrlArray& request, platform::DataSession& s) -> QObject* {
            return framework::xfrmstdprint::open(request, s, engines, machineId);
        });
}

} // namespace shell
