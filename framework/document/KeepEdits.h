#pragma once
// The unsaved edits of a form kept across a task on another alias of its form set:
// a revert or delete of an item clears every member form's edit state, so the
// header form's mark and its boxes not yet accepted would go, and unsaved header
// edits could be closed away unwarned. Made before the task; its end puts them back.

#include <QList>
#include <QPointer>

namespace framework {

class xfrmstd;

class KeepEdits {
public:
    explicit KeepEdits(xfrmstd* form);
    ~KeepEdits();
    KeepEdits(const KeepEdits&) = delete;
    KeepEdits& operator=(const KeepEdits&) = delete;

private:
    QPointer<xfrmstd> form_;
    bool marked_;
    QList<QPointer<QObject>> boxes_;
};

} // namespace framework
