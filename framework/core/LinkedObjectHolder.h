#pragma once
// An object that holds forms it opened (a lookup, a linked form) and closes them
// when its own form goes: the closing chain of the caller link. Forms ask every
// control placed on them, page frames their pages' controls, grids their cells.

namespace framework {

class LinkedObjectHolder {
public:
    virtual ~LinkedObjectHolder() = default;
    virtual void releaselinkedobject() = 0;
};

} // namespace framework
