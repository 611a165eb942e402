#pragma once
// The library object `olib`: it holds the global error handler.

#include "framework/session/AppError.h"
#include "framework/session/ErrorHandler.h"
#include "framework/messages/MessageSink.h"

namespace framework {

class lib {
public:
    static constexpr const char* UserErrorTitle = "Helpful User Message Warning!";

    // Messages go to the sink (the current one at the time of the error when none).
    explicit lib(MessageSink* sink = nullptr) : sink_(sink) {}

    // The global error handler: a box with an OK button and no icon that tells where
    // and why the statement failed; true, so execution goes on with the next statement.
    bool usererror(const AppError& error) const;
    // The text of that box: six lines joined by carriage returns.
    static QString usererrorText(const AppError& error);
    // usererror as a handler to install.
    ErrorHandler userErrorHandler() const;

private:
    MessageSink* sink_;
};

} // namespace framework
