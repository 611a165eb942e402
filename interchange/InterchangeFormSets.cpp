/*
 * Enters the interchange windows in the form set registry, each under a name with a function that
 * makes a new window per call.
 */
#include "interchange/InterchangeFormSets.h"

#include "framework/forms/FormSetRegistry.h"
#include "interchange/registers/ArrivalsBookWindow.h"
#include "interchange/registers/IssuedInvoicesWindow.h"
#include "interchange/windows/ReceiverWindow.h"
#include "interchange/windows/SenderWindow.h"

namespace interchange {

namespace {

template <class Window>
framework::xfrm* opened()
{
    auto* w = new Window;
    // Init runs only after the constructor has finished, on the complete window.
    w->Init();
    return w;
}

} // namespace

void InterchangeFormSets::registerAll()
{
    framework::FormSetRegistry& r = framework::FormSetRegistry::instance();
    // Each maker keeps a reference to its variant, so the variants must live as long as the
    // registry entries.
    for (const SenderVariant& v : SenderVariant::all())
        r.addWindow(v.name, [&v] { return new SenderWindow(v); });
    r.addWindow(ReceiverWindow::Name, [] { return new ReceiverWindow; });
    r.addWindow(QStringLiteral("zbirknjprisp"), opened<ArrivalsBookWindow>);
    r.addWindow(QStringLiteral("knjizdfakt"), opened<IssuedInvoicesWindow>);
}

} // namespace interchange
