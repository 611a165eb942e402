/*
 * Ties four names to factories in the shared registry; no form set is built until a factory is
 * called, and each call returns a new one without database or parent.
 */
#include "shell/PrintFormSets.h"

#include "framework/forms/FormSetRegistry.h"
#include "shell/OblObrFormSet.h"
#include "shell/ObrasciFormSet.h"
#include "shell/PrinteriFormSet.h"
#include "shell/PrnPathFormSet.h"

namespace shell {

void PrintFormSets::registerAll()
{
    auto& reg = framework::FormSetRegistry::instance();
    reg.add(QStringLiteral("obrasci"), [] { return new ObrasciFormSet; });
    reg.add(QStringLiteral("obl_obr"), [] { return new OblObrFormSet; });
    reg.add(QStringLiteral("prn_path"), [] { return new PrnPathFormSet; });
    reg.add(QStringLiteral("printeri"), [] { return new PrinteriFormSet; });
}

} // namespace shell
