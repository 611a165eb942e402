#include "interchange/KeyTexts.h"

namespace interchange {

// The slot of the text: the one holding it, else the empty one where it would go.
size_t KeyTexts::slotOf(QStringView text, size_t hash) const
{
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.key < 0 || (s.hash == hash && texts_[s.key] == text))
            return i;
    }
}

void KeyTexts::grow()
{
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.key < 0)
            continue;
        size_t i = s.hash & mask;
        while (slots_[i].key >= 0)
            i = (i + 1) & mask;
        slots_[i] = s;
    }
}

qsizetype KeyTexts::add(QStringView key)
{
    // at most half full, so that a search soon meets an empty slot
    if (size_t(texts_.size() + 1) * 2 > slots_.size())
        grow();
    const size_t hash = qHash(key);
    Slot& s = slots_[slotOf(key, hash)];
    if (s.key >= 0)
        return s.key;
    s = {hash, texts_.size()};
    texts_.append(key.toString());
    return s.key;
}

qsizetype KeyTexts::find(QStringView text) const
{
    if (slots_.empty())
        return -1;
    const size_t hash = qHash(text);
    return slots_[slotOf(text, hash)].key;
}

} // namespace interchange
