/*
 * Keeps the process-wide current sink and the recording behaviour of the base class. Its three
 * calls append an entry and return at once, without showing or waiting.
 */
#include "framework/messages/MessageSink.h"

namespace framework {

namespace {

MessageSink& recordingDefault()
{
    static MessageSink sink;
    return sink;
}

MessageSink* installed = nullptr;

} // namespace

void MessageSink::error(const QString& text)
{
    entries_.append(Entry{true, text, QString(), 0});
}

int MessageSink::messageBox(const QString& text, int type, const QString& title)
{
    entries_.append(Entry{false, text, title, type});
    // Answers OK whatever buttons the type names.
    return 1;
}

void MessageSink::waitwindow(const QString& text, double seconds)
{
    entries_.append(Entry{false, text, QString(), 0, true, seconds});
}

MessageSink* MessageSink::current()
{
    return installed ? installed : &recordingDefault();
}

void MessageSink::setCurrent(MessageSink* sink)
{
    // Only the pointer is kept: a sink must be uninstalled before it is destroyed.
    installed = sink;
}

} // namespace framework
