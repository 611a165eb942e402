#pragma once
// Names of an expression tested over one row: unqualified names (and names
// qualified by the row's own alias) are fields of that row; other aliases are read
// through another context, e.g. a data session's current rows.

#include "framework/expr/ExprContext.h"

namespace framework {

class RowExprContext : public ExprContext {
public:
    explicit RowExprContext(const ExprContext* others = nullptr, QString ownAlias = QString())
        : others_(others), ownAlias_(std::move(ownAlias))
    {
    }

    void setRow(const platform::RowView* row) { row_ = row; }

    std::optional<platform::Value> name(QStringView alias, QStringView field) const override;
    const platform::RowView* row() const override { return row_; }
    const platform::SessionSettings& settings() const override;

private:
    const ExprContext* others_;
    QString ownAlias_;
    const platform::RowView* row_ = nullptr;
};

} // namespace framework
