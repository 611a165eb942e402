#pragma once
// An error a host function of a script raises; its message becomes the script's error.

#include <QString>
#include <stdexcept>

namespace platform {

class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace platform
