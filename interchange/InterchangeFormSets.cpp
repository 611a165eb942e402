#include "interchange/InterchangeFormSets.h"

namespace interchange {

void InterchangeFormSets::registerAll()
{
}

} // namespace interchange
