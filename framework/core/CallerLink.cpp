/*
 * Normalizes link modes and writes or clears the caller's slot for a callee. Callers that are no
 * CallerLink, empty modes and missing slots are tolerated.
 */
#include "framework/core/CallerLink.h"

#include <array>

namespace framework {

QString CallerLink::linkmode(const QString& value, bool byPrefix)
{
    static const std::array<QString, 5> modes{QStringLiteral("LINKED"), QStringLiteral("LOOKUP"),
                                              QStringLiteral("PRINT"), QStringLiteral("SEARCH"),
                                              QStringLiteral("UNDERLAY")};
    const QString v = value.trimmed().toUpper();
    // " linked form" gives LINKED by prefix, but an empty string by exact match. No mode begins
    // with another, so the list order does not affect the result.
    for (const QString& m : modes)
        if (byPrefix ? v.startsWith(m) : v == m)
            return m;
    return QString();
}

bool CallerLink::registerin(QObject* caller, const QString& mode, QObject* callee)
{
    auto* link = dynamic_cast<CallerLink*>(caller);
    if (!link || mode.isEmpty())
        return false;
    QPointer<QObject>* slot = link->linkslot(mode);
    if (!slot)
        return false;
    *slot = callee;
    return true;
}

void CallerLink::unregisterfrom(QObject* caller, const QString& mode, QObject* callee)
{
    auto* link = dynamic_cast<CallerLink*>(caller);
    if (!link || mode.isEmpty())
        return;
    QPointer<QObject>* slot = link->linkslot(mode);
    // If another callee has registered in the slot since, it stays there.
    if (slot && slot->data() == callee)
        slot->clear();
}

} // namespace framework
