#pragma once
// An installed error handler: its name and the function that takes an error.
// The handler returns true when execution may go on with the next statement.

#include "framework/session/AppError.h"

#include <functional>

namespace framework {

struct ErrorHandler {
    QString name;   // empty: no handler
    std::function<bool(const AppError&)> handle;

    bool isEmpty() const { return name.isEmpty() || !handle; }
};

} // namespace framework
