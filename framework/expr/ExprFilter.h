#pragma once
// Row filters from conditions of the expression language: the predicate evaluates
// the parsed condition over the row being tested (other aliases read from the data
// session); where the condition is simple, SQL terms narrow what the engine reads.
// The SQL part never leaves out a row that the predicate would take.

#include "framework/expr/ExprError.h"
#include "framework/expr/Expression.h"
#include "platform/db/RowFilter.h"

#include <memory>
#include <optional>

namespace platform {
class DataSession;
}

namespace framework {

class ExprFilter {
public:
    // A filter over rows of `def`, open under `ownAlias`; other aliases are read
    // through `others`. A blank condition gives the empty filter (every row).
    // nullopt and an error when the condition does not parse or names a field that
    // `def` lacks. A row for which the condition cannot be evaluated is left out.
    static std::optional<platform::RowFilter> build(const QString& condition, const platform::TableDef& def,
                                                    const QString& ownAlias,
                                                    std::shared_ptr<const ExprContext> others,
                                                    ExprError* error = nullptr);

    // The filter for an alias of a data session (which must outlive the filter).
    static std::optional<platform::RowFilter> forCursor(const platform::DataSession& session,
                                                        const QString& alias, const QString& condition,
                                                        ExprError* error = nullptr);

    // The terms of a parsed condition that SQL can narrow by: comparisons of a field
    // with a literal or another alias's field by "=" and "==" ("=" and "==" on texts
    // as a prefix), of number fields also by < <= > >=, logical fields alone, joined
    // by AND and OR. Terms of an AND that cannot be handed over are left to the
    // predicate; an OR is handed over whole or not at all. nullptr when nothing is.
    // `whole`, when given, says whether the terms may keep exactly the rows the
    // condition takes: every one a text field "=" a text (the engine judges each value
    // as it reads) while the exact comparison of texts is off.
    static std::shared_ptr<platform::SqlCondition> sqlPart(const Expression& condition,
                                                           const platform::TableDef& def,
                                                           const QString& ownAlias,
                                                           std::shared_ptr<const ExprContext> others,
                                                           bool* whole = nullptr);
};

} // namespace framework
