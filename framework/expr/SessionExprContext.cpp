/*
 * Looks names up in the session at the moment of the call, so a newly selected alias or a moved
 * row shows in the next evaluation.
 */
#include "framework/expr/SessionExprContext.h"

#include "platform/db/DataSession.h"

namespace framework {

std::optional<platform::Value> SessionExprContext::name(QStringView alias, QStringView field) const
{
    const platform::Cursor* c = alias.isEmpty() ? session_.selected() : session_.cursor(alias);
    if (!c)
        return std::nullopt;
    const int i = c->def().fieldIndex(field);
    if (i < 0)
        return std::nullopt;
    return c->value(i);
}

const platform::SessionSettings& SessionExprContext::settings() const
{
    return session_.settings();
}

} // namespace framework
