#pragma once
// Keeps the caller's selected alias around work that opens and closes tables in
// the caller's data session (DBOpenAlias selects what it opens, DBCloseAlias
// selects again what was selected just before the close): when the guard goes the
// alias selected at its making is selected again, or none when there was none or
// it has been closed.

#include "platform/db/DataSession.h"

namespace framework {

class KeepSelection {
public:
    explicit KeepSelection(platform::DataSession& s) : s_(s), alias_(s.selectedAlias()) {}
    ~KeepSelection()
    {
        if (alias_.isEmpty() || !s_.select(alias_))
            s_.selectNone();
    }
    KeepSelection(const KeepSelection&) = delete;
    KeepSelection& operator=(const KeepSelection&) = delete;

private:
    platform::DataSession& s_;
    QString alias_;
};

} // namespace framework
