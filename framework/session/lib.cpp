/*
 * Turns a failed statement into a message box and packs that step as a handler others can install.
 */
#include "framework/session/lib.h"

#include <QStringList>

namespace framework {

QString lib::usererrorText(const AppError& e)
{
    // Both numbers are padded to ten characters, so 42 follows eight extra spaces; a longer number
    // is not cut.
    const QStringList lines = {
        QStringLiteral("This system needs improvement"),
        QStringLiteral(" in line ") + QString::number(e.line).rightJustified(10, u' '),
        QStringLiteral(" of ") + e.program,
        QStringLiteral(" that said ") + e.statement,
        QStringLiteral(" because ") + e.message,
        QStringLiteral(" and the secret code is ") + QString::number(e.number).rightJustified(10, u' '),
    };
    return lines.join(u'\r');
}

bool lib::usererror(const AppError& error) const
{
    MessageSink::orCurrent(sink_)->messageBox(usererrorText(error), 0, QString::fromLatin1(UserErrorTitle));
    return true;
}

ErrorHandler lib::userErrorHandler() const
{
    // The lambda holds the sink pointer, not this object: the handler may outlive the lib, but not
    // the sink.
    return ErrorHandler{QStringLiteral("olib.usererror"), [sink = sink_](const AppError& e) { return lib(sink).usererror(e); }};
}

} // namespace framework
