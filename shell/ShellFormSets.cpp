#include "shell/ShellFormSets.h"

#include "shell/AdminFormSets.h"
#include "shell/PrintFormSets.h"

namespace shell {

void ShellFormSets::registerAll()
{
    AdminFormSets::registerAll();
    PrintFormSets::registerAll();
}

} // namespace shell
