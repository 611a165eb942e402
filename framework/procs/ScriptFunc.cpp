/*
 * Finds the code stored under a script id and runs it with the caller as host. The lookup stands
 * in a block of its own, so KeepSelection is destroyed before the script starts. Outcomes leave
 * the block through code and tooLong.
 */
#include "framework/procs/ScriptFunc.h"

#include "framework/procs/DataFunc.h"
#include "framework/procs/KeepSelection.h"
#include "platform/script/ScriptRunner.h"

using namespace platform;

namespace framework {

QString ScriptFunc::scriptId(const QString& citemId, const QString& coperId, const QString& event)
{
    return citemId.trimmed() + u';' + coperId.trimmed() + u';' + event;
}

bool ScriptFunc::Runscript(DataSession& session, const QString& scriptId, ScriptHost& caller, MessageSink* sink)
{
    QString code;
    bool tooLong = false;
    {
        KeepSelection keep(session);
        DataFunc::WithAlias(session, QStringLiteral("data!scripts"), QStringLiteral("scripts"), [&](Cursor& c) {
            const FieldDef* key = c.def().field(u"script_id");
            if (key && scriptId.size() > key->width) {
                tooLong = true;
            } else if (key) {
                // The seek result is compared again with the whole padded key, so a partial match
                // cannot run another script. With a key width of 8, "A;B;C" is sought with three
                // trailing blanks.
                QString padded = scriptId.leftJustified(key->width, u' ');
                if (c.seek(padded, QStringLiteral("script_id")) && c.value(u"script_id").text() == padded)
                    code = c.value(u"scr_code").text();
            }
        });
    }
    if (tooLong) {
        MessageSink::orCurrent(sink)->error(QStringLiteral("Oznaka skripte \"%1\" je preduga; skripta nije pokrenuta.").arg(scriptId));
        return false;
    }
    // A key that was not found also leaves the code empty, so it counts as consent.
    if (code.trimmed().isEmpty())
        return true;
    ScriptResult r = ScriptRunner().run(code, caller);
    if (!r.ok) {
        MessageSink::orCurrent(sink)->error(QStringLiteral("Skripta %1: %2").arg(scriptId.trimmed(), r.message));
        return false;
    }
    return r.value;
}

} // namespace framework
