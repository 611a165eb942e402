#pragma once
// The value of an evaluated expression, or why there is none.

#include "framework/expr/ExprError.h"
#include "platform/value/Value.h"

namespace framework {

struct ExprResult {
    platform::Value value;   // the empty value when there is an error
    ExprError error;

    bool ok() const { return error.ok(); }
    // A condition holds only when it evaluates to the logical true.
    bool isTrue() const { return ok() && value.isLogical() && value.logical(); }
};

} // namespace framework
