#pragma once
// Where plain procedures send what they tell the user: application errors (which
// the global error handler shows), message boxes and wait windows. The default
// keeps every entry in a list, so procedures run without a screen; the program
// installs a sink that shows real boxes.

#include <QList>
#include <QString>

namespace framework {

class MessageSink {
public:
    // Message-box type bits of the icons; buttons are the low bits (0 = OK only).
    enum : int { IconStop = 16, IconQuestion = 32, IconExclamation = 48, IconInformation = 64 };

    struct Entry {
        bool isError = false;   // an application error, not a message box
        QString text;
        QString title;
        int type = 0;           // message-box type bits
        bool isWait = false;    // a wait window
        double seconds = 0;     // how long the wait window waits; 0: it does not
    };

    virtual ~MessageSink() = default;

    // An application error with its fixed message; execution goes on.
    virtual void error(const QString& text);
    // A message box; returns the answer code (1 = OK).
    virtual int messageBox(const QString& text, int type = 0, const QString& title = QString());
    // A short notice that asks for no answer: shown for `seconds` while the caller
    // waits (a key or click ends the wait early); 0 shows it without waiting.
    virtual void waitwindow(const QString& text, double seconds = 0);

    const QList<Entry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

    // The sink used when a procedure is given none. Never null.
    static MessageSink* current();
    // Installs a sink (not owned); null puts back the recording default.
    static void setCurrent(MessageSink* sink);
    static MessageSink* orCurrent(MessageSink* sink) { return sink ? sink : current(); }

private:
    QList<Entry> entries_;
};

} // namespace framework
