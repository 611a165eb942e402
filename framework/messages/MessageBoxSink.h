#pragma once
// The message sink of the running program: message boxes and application errors
// are shown in the program's own message box. Tests keep the recording default.

#include "framework/messages/MessageSink.h"

class QWidget;

namespace framework {

class MessageBoxSink : public MessageSink {
public:
    static constexpr const char* ErrorTitle = "Helpful User Message Warning!";

    explicit MessageBoxSink(QWidget* parent = nullptr) : parent_(parent) {}

    // A box with one "U redu" button and no icon under the error title.
    void error(const QString& text) override;
    int messageBox(const QString& text, int type = 0, const QString& title = QString()) override;
    // Shown as a transient notice at the top right of the active window.
    void waitwindow(const QString& text, double seconds = 0) override;

private:
    QWidget* parent_;
};

} // namespace framework
