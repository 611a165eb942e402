#pragma once
// Names of an expression read from a data session: alias.field is the field of
// that alias's current row, a field alone is one of the selected alias's current
// row. The session's settings apply.

#include "framework/expr/ExprContext.h"

namespace platform {
class DataSession;
}

namespace framework {

class SessionExprContext : public ExprContext {
public:
    explicit SessionExprContext(const platform::DataSession& session) : session_(session) {}

    std::optional<platform::Value> name(QStringView alias, QStringView field) const override;
    const platform::SessionSettings& settings() const override;

private:
    const platform::DataSession& session_;
};

} // namespace framework
