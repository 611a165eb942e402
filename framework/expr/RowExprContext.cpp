/*
 * Answers names from one row and passes names of other aliases to a second context, if there is
 * one.
 */
#include "framework/expr/RowExprContext.h"

namespace framework {

std::optional<platform::Value> RowExprContext::name(QStringView alias, QStringView field) const
{
    // An empty ownAlias_ matches no alias, so every qualified name then goes to the other context.
    if (alias.isEmpty() || (!ownAlias_.isEmpty() && alias.compare(ownAlias_, Qt::CaseInsensitive) == 0)) {
        if (!row_)
            return std::nullopt;
        const int i = row_->def().fieldIndex(field);
        if (i < 0)
            return std::nullopt;
        return row_->value(i);
    }
    return others_ ? others_->name(alias, field) : std::nullopt;
}

const platform::SessionSettings& RowExprContext::settings() const
{
    return others_ ? others_->settings() : ExprContext::settings();
}

} // namespace framework
