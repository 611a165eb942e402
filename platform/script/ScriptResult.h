#pragma once
// Outcome of one run of a script.

#include <QString>

namespace platform {

struct ScriptResult {
    bool ok = false;     // the script ran to its end and gave a logical (or nothing)
    bool value = false;  // the script's answer; always false when ok is false
    QString message;     // why it failed, for the clerk; empty when ok
};

} // namespace platform
