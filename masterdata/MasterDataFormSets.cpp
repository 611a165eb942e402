#include "masterdata/MasterDataFormSets.h"

#include "framework/forms/FormSetRegistry.h"
#include "masterdata/ProviderProcs.h"
#include "masterdata/SpedugoizlFormSet.h"
#include "masterdata/TeclistFormSet.h"
#include "masterdata/schobr.h"

namespace masterdata {

void MasterDataFormSets::registerAll()
{
    ProviderProcs::registerReportFunctions();
    framework::FormSetRegistry::instance().add(QStringLiteral("teclist"), [] { return new TeclistFormSet; });
    framework::FormSetRegistry::instance().add(QStringLiteral("sch_obr"), [] { return new schobr; });
    framework::FormSetRegistry::instance().add(QStringLiteral("spedugoizl"), [] { return new SpedugoizlFormSet; });
}

} // namespace masterdata
