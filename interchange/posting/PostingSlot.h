#pragma once
// One posting of a scheme: amount kind, account and side, trimmed.

#include <QString>

namespace interchange {

struct PostingSlot {
    QString idScheme;
    QString kind;
    QString account;
    QString side;

    friend bool operator==(const PostingSlot&, const PostingSlot&) = default;
};

} // namespace interchange
