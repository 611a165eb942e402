#pragma once
// Keys as texts without their blanks, each numbered in the order it was added, looked
// up by a view of a text (no copy of the text looked up).

#include <QString>
#include <QStringList>
#include <QHashFunctions>
#include <QStringView>
#include <unordered_map>

namespace interchange {

class KeyTexts {
public:
    // The key's number: the one it already has, else the next.
    qsizetype add(QStringView key);
    // The number of the key equal to the text; -1 when there is none.
    qsizetype find(QStringView text) const
    {
        const auto it = keys_.find(text);
        return it == keys_.end() ? -1 : it->second;
    }
    bool contains(QStringView text) const { return find(text) >= 0; }
    qsizetype size() const { return texts_.size(); }
    // The keys by their numbers.
    const QStringList& texts() const { return texts_; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(QStringView s) const { return qHash(s); }
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return a == b; }
    };
    std::unordered_map<QString, qsizetype, Hash, Equal> keys_;
    QStringList texts_;
};

} // namespace interchange
