#pragma once
// The navigation toolbar docked at the top of the main window: each button sends
// one task to the active window. It never takes the focus, so the focused box of
// that window is still the focused one when a button runs; the editing buttons
// validate it first, the moves refresh the window afterwards.

#include "framework/controls/xtbrstdmanaged.h"

#include <QIcon>
#include <QList>

namespace framework {

class xtbrbuttstd;

class xtbrstdmanagednav : public xtbrstdmanaged {
    Q_OBJECT
public:
    struct ButtonDef {
        const char* name;
        const char* picture;
        const char* tooltip;   // empty: none
        const char* task;
        bool check;            // validate the focused control first
        bool refresh;          // refresh the window afterwards
        bool separatorAfter;
    };
    static const QList<ButtonDef>& buttondefs();

    // Docks itself at the top when the parent is a main window.
    explicit xtbrstdmanagednav(QWidget* parent = nullptr);

    // The button of that object name; nullptr when there is none.
    xtbrbuttstd* button(const QString& name) const;
    // What a click does: the task to the active window, with the check before and
    // the refresh after. False when no standard form is active.
    bool sendtask(const QString& task, bool check, bool refresh);

private:
    QIcon icon(const QString& picture, const QString& task) const;
};

} // namespace framework
