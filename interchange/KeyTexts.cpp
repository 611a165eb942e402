#include "interchange/KeyTexts.h"

namespace interchange {

qsizetype KeyTexts::add(QStringView key)
{
    const auto it = keys_.find(key);
    if (it != keys_.end())
        return it->second;
    const qsizetype n = size();
    texts_.append(key.toString());
    keys_.emplace(texts_.last(), n);
    return n;
}

} // namespace interchange
