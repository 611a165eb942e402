#include "masterdata/MasterDataFormSets.h"

#include "masterdata/ProviderProcs.h"

namespace masterdata {

void MasterDataFormSets::registerAll()
{
    ProviderProcs::registerReportFunctions();
}

} // namespace masterdata
