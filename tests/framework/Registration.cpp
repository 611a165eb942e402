/*
 * Makes the framework's own form sets known to this test program.
 */
#include "framework/lookup/FrameworkFormSets.h"

namespace testsupport {

void registerLayers()
{
    framework::FrameworkFormSets::registerAll();
}

} // namespace testsupport
