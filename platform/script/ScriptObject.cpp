/*
 * Keeps a script's host functions in the order first added; a repeated name replaces the function
 * in place.
 */
#include "platform/script/ScriptObject.h"

namespace platform {

void ScriptObject::add(const QString& name, Function function)
{
    for (Entry& e : functions_) {
        if (e.name == name) {
            e.function = std::move(function);
            return;
        }
    }
    functions_.append(Entry{name, std::move(function)});
}

} // namespace platform
