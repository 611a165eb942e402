#pragma once
// The quick-fill combo box: typing completes the text to the first item that
// begins with it (case ignored), the completion highlighted. Taking the focus
// remembers whether exact text comparison is on in the form's data session;
// leaving it switches it on again when it was on.

#include "framework/controls/xcbostd.h"

class QCompleter;

namespace platform {
class DataSession;
}

namespace framework {

class xcboqfill : public xcbostd {
    Q_OBJECT
public:
    explicit xcboqfill(QWidget* parent = nullptr);

    QString cOldExact;   // "ON" or "OFF" while the box has the focus

    // Completes the text before the insertion point from the items; true when an
    // item begins with it.
    bool handlekey();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    platform::DataSession* session() const;
    QCompleter* completer_;
    int lastKey_ = 0;
    bool lastKeyPrintable_ = false;
};

} // namespace framework
