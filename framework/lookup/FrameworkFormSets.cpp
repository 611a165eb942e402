/*
 * Delegates start-up registration to xfrmsrch::install(), which itself ignores repeated calls.
 */
#include "framework/lookup/FrameworkFormSets.h"

#include "framework/lookup/xfrmsrch.h"

namespace framework {

void FrameworkFormSets::registerAll()
{
    xfrmsrch::install();
}

} // namespace framework
