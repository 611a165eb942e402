#pragma once
// An object that holds forms it opened (a lookup, a linked form) and closes them
// when its own form goes: the closing chain of the caller link. Forms ask every
// control placed on them, page frames their pages' controls, grids their cells.

#include <QObject>

namespace framework {

class LinkedObjectHolder {
public:
    virtual ~LinkedObjectHolder() = default;
    virtual void releaselinkedobject() = 0;

    // Calls `release` for every holder placed inside `root`, also inside plain
    // containers (group boxes, frames, scroll areas); a holder answers for what lies
    // inside it, so the walk does not go into it.
    template <typename Release>
    static void eachinside(QObject* root, Release&& release)
    {
        if (!root)
            return;
        const QObjectList controls = root->children();
        for (QObject* c : controls) {
            if (auto* h = dynamic_cast<LinkedObjectHolder*>(c))
                release(h);
            else
                eachinside(c, release);
        }
    }
};

} // namespace framework
