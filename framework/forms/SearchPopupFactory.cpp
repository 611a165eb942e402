/*
 * Keeps one maker function for the whole program and calls it on request.
 */
#include "framework/forms/SearchPopupFactory.h"

#include "framework/core/HookCall.h"

namespace framework {

SearchPopupFactory::Maker& SearchPopupFactory::maker()
{
    // Created on first use, so a maker can be registered even while other static objects are being
    // initialised.
    static Maker m;
    return m;
}

void SearchPopupFactory::setMaker(Maker m)
{
    maker() = std::move(m);
}

bool SearchPopupFactory::hasMaker()
{
    return bool(maker());
}

QObject* SearchPopupFactory::create(QWidget* grid, xfrmsetdatastd* provider, int column)
{
    const Maker& m = maker();
    if (!m)
        return nullptr;
    QObject* popup = nullptr;
    HookCall::run([&] { popup = m(grid, provider, column); });
    return popup;
}

} // namespace framework
