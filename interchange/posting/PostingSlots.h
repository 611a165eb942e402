#pragma once
// The posting schemes seen slot by slot: every row turned into its slots 1 to 3,
// rows in the order given, a slot that repeats an earlier one exactly dropped, and
// slots without kind, account and side left out.

#include "interchange/posting/PostingSchemeRow.h"
#include "interchange/posting/PostingSlot.h"

#include <QHash>
#include <QList>

namespace interchange {

class PostingSlots {
public:
    PostingSlots() = default;
    explicit PostingSlots(const QList<PostingSchemeRow>& rows);

    const QList<PostingSlot>& all() const { return slots_; }
    // The slots of a scheme code, in view order; none for an empty code.
    const QList<PostingSlot>& ofScheme(const QString& code) const;
    // The account of the first slot of that code and kind; empty when there is none.
    QString firstAccount(const QString& code, QStringView kind) const;

private:
    QList<PostingSlot> slots_;
    QHash<QString, QList<PostingSlot>> byScheme_;
};

} // namespace interchange
