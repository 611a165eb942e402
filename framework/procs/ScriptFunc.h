#pragma once
// Stored scripts: table `scripts` holds code per `script_id` (document kind,
// operation and event joined by ";"), run in a sandbox with the caller as its one
// argument.

#include "framework/messages/MessageSink.h"
#include "platform/db/DataSession.h"
#include "platform/script/ScriptHost.h"

namespace framework {

class ScriptFunc {
public:
    // The script's answer; true when there is no script or its code is empty. A script
    // that fails or breaks a limit counts as false and its message goes to the clerk
    // (the sink); so does an id longer than the key field, which is refused rather than
    // cut to another script's id.
    static bool Runscript(platform::DataSession& session, const QString& scriptId, platform::ScriptHost& caller,
                          MessageSink* sink = nullptr);
    // Builds the id: kind and operation trimmed, joined with the event by ";".
    static QString scriptId(const QString& citemId, const QString& coperId, const QString& event);
};

} // namespace framework
