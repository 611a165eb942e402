/*
 * Turns each message request into a modal message_box or a WaitWindow notice over the given
 * parent. The boxes get -1 as length limit, so long texts are shown whole.
 */
#include "framework/messages/MessageBoxSink.h"

#include "framework/messages/WaitWindow.h"
#include "framework/messages/message_box.h"

namespace framework {

void MessageBoxSink::error(const QString& text)
{
    message_box(text, 0, QString::fromLatin1(ErrorTitle), parent_, -1).ask();
}

int MessageBoxSink::messageBox(const QString& text, int type, const QString& title)
{
    return message_box(text, type, title, parent_, -1).ask();
}

void MessageBoxSink::waitwindow(const QString& text, double seconds)
{
    WaitWindow::notice(text, seconds, parent_);
}

} // namespace framework
