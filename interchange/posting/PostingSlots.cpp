#include "interchange/posting/PostingSlots.h"

namespace interchange {

PostingSlots::PostingSlots(const QList<PostingSchemeRow>& rows)
{
    for (const PostingSchemeRow& row : rows) {
        for (int k = 0; k < 3; ++k) {
            PostingSlot slot{row.idScheme.trimmed(), row.kind[k].trimmed(), row.account[k].trimmed(),
                             row.side[k].trimmed()};
            if (slot.kind.isEmpty() && slot.account.isEmpty() && slot.side.isEmpty())
                continue;
            QList<qsizetype>& same = byScheme_[slot.idScheme];
            bool repeat = false;
            for (qsizetype i : same)
                repeat = repeat || slots_[i] == slot;
            if (repeat)
                continue;
            same.append(slots_.size());
            slots_.append(slot);
        }
    }
}

QList<PostingSlot> PostingSlots::ofScheme(const QString& code) const
{
    QList<PostingSlot> out;
    const QString key = code.trimmed();
    if (key.isEmpty())
        return out;
    for (qsizetype i : byScheme_.value(key))
        out.append(slots_[i]);
    return out;
}

QString PostingSlots::firstAccount(const QString& code, QStringView kind) const
{
    const QString key = code.trimmed();
    if (key.isEmpty())
        return QString();
    for (qsizetype i : byScheme_.value(key))
        if (slots_[i].kind == kind)
            return slots_[i].account;
    return QString();
}

} // namespace interchange
