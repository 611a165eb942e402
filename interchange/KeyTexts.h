#pragma once
// Keys as texts without their blanks, each numbered in the order it was added, looked
// up by a view of a text (no copy of the text looked up).

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace interchange {

class KeyTexts {
public:
    // The key's number: the one it already has, else the next.
    qsizetype add(QStringView key);
    // The number of the key equal to the text; -1 when there is none.
    qsizetype find(QStringView text) const;
    bool contains(QStringView text) const { return find(text) >= 0; }
    qsizetype size() const { return texts_.size(); }
    // The keys by their numbers.
    const QStringList& texts() const { return texts_; }

private:
    // Open addressing: a slot holds the key's hash and number (-1: empty).
    struct Slot {
        size_t hash = 0;
        qsizetype key = -1;
    };
    size_t slotOf(QStringView text, size_t hash) const;
    void grow();

    QStringList texts_;
    std::vector<Slot> slots_;
};

} // namespace interchange
