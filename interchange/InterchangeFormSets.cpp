#include "interchange/InterchangeFormSets.h"

#include "framework/forms/FormSetRegistry.h"
#include "interchange/windows/ReceiverWindow.h"
#include "interchange/windows/SenderWindow.h"

namespace interchange {

void InterchangeFormSets::registerAll()
{
    framework::FormSetRegistry& r = framework::FormSetRegistry::instance();
    for (const SenderVariant& v : SenderVariant::all())
        r.addWindow(v.name, [&v] { return new SenderWindow(v); });
    r.addWindow(ReceiverWindow::Name, [] { return new ReceiverWindow; });
}

} // namespace interchange
