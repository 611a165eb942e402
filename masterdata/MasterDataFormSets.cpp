#include "masterdata/MasterDataFormSets.h"

namespace masterdata {

void MasterDataFormSets::registerAll()
{
}

} // namespace masterdata
