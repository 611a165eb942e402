#pragma once
// The messages between a script's process and the program that started it, over one
// end of a socket pair: the script's calls of its caller's functions, the caller's
// replies, and the script's end. Each message is its length (4 bytes) and its bytes.

#include "platform/script/ScriptObject.h"
#include "platform/script/ScriptResult.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace platform {

class ScriptChannel {
public:
    explicit ScriptChannel(int fd) : fd_(fd) {}

    // Both block until the whole message is through; false / nullopt when the other
    // side is gone.
    bool send(const QByteArray& message) const;
    std::optional<QByteArray> receive() const;

    // A call of the caller's function number `index`, or the end of the script.
    struct Request {
        bool done = false;
        int index = -1;
        QList<Value> args;
        ScriptResult result; // when done
    };
    static QByteArray call(int index, const QList<Value>& args);
    static QByteArray done(const ScriptResult& result);
    static std::optional<Request> request(const QByteArray& message);

    // The caller's answer: what its function gave, or the message of its refusal.
    struct Reply {
        bool refused = false;
        QString error;
        ScriptObject::Result result;
    };
    static QByteArray reply(const ScriptObject::Result& result);
    static QByteArray refusal(const QString& error);
    static std::optional<Reply> reply(const QByteArray& message);

private:
    int fd_;
};

} // namespace platform
