#include "masterdata/MasterDataFormSets.h"

#include "framework/forms/FormSetRegistry.h"
#include "masterdata/ProviderProcs.h"
#include "masterdata/TeclistFormSet.h"

namespace masterdata {

void MasterDataFormSets::registerAll()
{
    ProviderProcs::registerReportFunctions();
    framework::FormSetRegistry::instance().add(QStringLiteral("teclist"), [] { return new TeclistFormSet; });
}

} // namespace masterdata
