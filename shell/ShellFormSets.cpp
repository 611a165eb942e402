#include "shell/ShellFormSets.h"

#include "framework/lookup/CodeLists.h"
#include "shell/OperateriFormSet.h"
#include "shell/PrinteriFormSet.h"

using framework::CodeListDescriptor;

namespace shell {

void ShellFormSets::registerAll()
{
    // the users' list with its login dialog, the printers' with its cursor of the
    // installed printers; the others as they are described
    framework::CodeLists::registerLayer(
        QStringLiteral("shell"),
        {{QStringLiteral("operateri"), [](const CodeListDescriptor& d) { return new OperateriFormSet(d); }},
         {QStringLiteral("printeri"), [](const CodeListDescriptor& d) { return new PrinteriFormSet(d); }}});
}

} // namespace shell
