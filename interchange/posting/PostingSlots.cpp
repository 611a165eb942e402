/*
 * Flattens the scheme rows once, in the constructor, into a list in row order and the same slots
 * grouped by trimmed scheme code, so blanks around a code do not matter in lookups.
 */
#include "interchange/posting/PostingSlots.h"

#include "framework/procs/TextUtil.h"

using framework::TextUtil;

namespace interchange {

PostingSlots::PostingSlots(const QList<PostingSchemeRow>& rows)
{
    for (const PostingSchemeRow& row : rows) {
        for (int k = 0; k < 3; ++k) {
            PostingSlot slot{TextUtil::trimBlanks(row.idScheme), TextUtil::trimBlanks(row.kind[k]),
                             TextUtil::trimBlanks(row.account[k]), TextUtil::trimBlanks(row.side[k])};
            if (slot.kind.isEmpty() && slot.account.isEmpty() && slot.side.isEmpty())
                continue;
            // Looking within the scheme is enough to find a repeat, as slots of different schemes
            // differ in idScheme.
            QList<PostingSlot>& same = byScheme_[slot.idScheme];
            if (same.contains(slot))
                continue;
            same.append(slot);
            slots_.append(slot);
        }
    }
}

const QList<PostingSlot>& PostingSlots::ofScheme(const QString& code) const
{
    // Static because a reference is returned; lists that are found are references into byScheme_
    // and live no longer than this object.
    static const QList<PostingSlot> none;
    const QString key = TextUtil::trimBlanks(code);
    if (key.isEmpty())
        return none;
    const auto it = byScheme_.constFind(key);
    return it == byScheme_.constEnd() ? none : *it;
}

QString PostingSlots::firstAccount(const QString& code, QStringView kind) const
{
    for (const PostingSlot& slot : ofScheme(code))
        if (slot.kind == kind)
            return slot.account;
    return QString();
}

} // namespace interchange
