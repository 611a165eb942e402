#include "framework/binding/xtxtnum.h"

namespace framework {

void xtxtnum::focusInEvent(QFocusEvent* event)
{
    cOldInputMask = inputmask;
    inputmask = QString(inputmask).remove(u',');
    // a refused text stays as it was typed
    if (!lUpdated())
        showvalue(value());
    xtxtbase::focusInEvent(event);
}

void xtxtnum::focusOutEvent(QFocusEvent* event)
{
    xtxtbase::focusOutEvent(event);
    inputmask = cOldInputMask;
    if (!lUpdated())
        showvalue(value());
}

} // namespace framework
