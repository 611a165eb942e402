#pragma once
// The keys of the standard form: which key, with which modifiers, on which kind of
// form does what. map() is the pure table; handle() reads the form and the key,
// and carries the action out.

#include <QString>
#include <Qt>

class QKeyEvent;

namespace framework {

class xfrmstd;

class FormKeyMap {
public:
    enum class FormKind { Other, Browse, Data };

    // What the form and its focused control are when the key comes.
    struct Context {
        FormKind kind = FormKind::Other;
        bool statusKeys = false;        // a shipment browser: Space SETSTATUS, no Ctrl+N/Ctrl+B
        bool keyPreview = true;         // off: Ctrl+W and Esc of a data form only without a focused control
        bool hasCaller = false;         // the form set was opened by a caller
        bool focusNone = true;          // no control of the form has the focus
        bool focusGrid = false;         // the focused control is a grid
        bool focusBrowseGrid = false;   // ... and it is `browsegrid`
        bool focusSearchbox = false;    // the focused control is `searchbox`
    };

    struct Action {
        enum Kind { None, Task, Print, ReadTemplate, Lookup, HideSearchbox };
        Kind kind = None;
        QString task;   // for Task
        bool operator==(const Action& o) const { return kind == o.kind && task == o.task; }
    };

    static Action map(const Context& c, int key, Qt::KeyboardModifiers modifiers);

    // browse for frmBrowse/frmBrowseN, data for frmData/frmdataN of a form set.
    static FormKind kindof(const xfrmstd& form);
    static Context contextof(const xfrmstd& form);
    // True when the key was taken.
    static bool handle(xfrmstd& form, QKeyEvent* event);
};

} // namespace framework
