/*
 * Gives a context its defaults: no known names, and one settings block built at first use and then
 * shared.
 */
#include "framework/expr/ExprContext.h"

namespace framework {

std::optional<platform::Value> ExprContext::name(QStringView, QStringView) const
{
    return std::nullopt;
}

const platform::SessionSettings& ExprContext::settings() const
{
    static const platform::SessionSettings block = platform::SessionSettings::setBlock();
    return block;
}

} // namespace framework
