/*
 * Registers the framework's form sets first, then the shell's, for tests.
 */
#include "framework/lookup/FrameworkFormSets.h"
#include "shell/ShellFormSets.h"

namespace testsupport {

void registerLayers()
{
    framework::FrameworkFormSets::registerAll();
    shell::ShellFormSets::registerAll();
}

} // namespace testsupport
