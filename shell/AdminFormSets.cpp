/*
 * Puts three factories in the shared form set registry, keyed by name; no form set is built here,
 * and a factory makes a new one each time it runs.
 */
#include "shell/AdminFormSets.h"

#include "framework/forms/FormSetRegistry.h"
#include "shell/OperateriFormSet.h"
#include "shell/PoslovniceFormSet.h"
#include "shell/ProfilesFormSet.h"

namespace shell {

void AdminFormSets::registerAll()
{
    auto& reg = framework::FormSetRegistry::instance();
    reg.add(QStringLiteral("operateri"), [] { return new OperateriFormSet; });
    reg.add(QStringLiteral("profiles"), [] { return new ProfilesFormSet; });
    reg.add(QStringLiteral("poslovnice"), [] { return new PoslovniceFormSet; });
}

} // namespace shell
