#pragma once
// One function of the expression language: its name, how many arguments it takes
// and the code that computes it.

#include "platform/value/Value.h"

namespace framework {

class ExprCall;

struct ExprFunction {
    const char* name;        // upper case
    int minArgs;
    int maxArgs;
    platform::Value (*call)(ExprCall& call);
    const char* summary;     // for the developer's list of functions
};

} // namespace framework
