#include "interchange/KeyTexts.h"

namespace interchange {

qsizetype KeyTexts::add(QStringView key)
{
    const auto it = keys_.find(key);
    if (it != keys_.end())
        return it->second;
    const qsizetype n = size();
    keys_.emplace(key.toString(), n);
    return n;
}

QStringView KeyTexts::rtrimmed(QStringView s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.first(n);
}

QStringView KeyTexts::trimmed(QStringView s)
{
    s = rtrimmed(s);
    qsizetype from = 0;
    while (from < s.size() && s[from] == u' ')
        ++from;
    return s.sliced(from);
}

} // namespace interchange
