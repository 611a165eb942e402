#pragma once
// Computes the value of a parsed expression for one context. Lives for one
// evaluation; the first error stops it.

#include "framework/expr/ExprContext.h"
#include "framework/expr/ExprError.h"
#include "framework/expr/ExprNode.h"

#include <vector>

namespace framework {

class ExprEvaluator {
public:
    // Every node costs a step, every text made costs a step per 64 characters.
    static constexpr qint64 MaxSteps = 1'000'000;
    // The longest text that an operator or a function may make.
    static constexpr qsizetype MaxText = 4 * 1024 * 1024;

    // `boundRow` with `fields` (field index per name slot) reads unqualified names
    // by index; without them names go through the context.
    ExprEvaluator(const ExprContext& ctx, const platform::RowView* boundRow, const std::vector<int>* fields)
        : ctx_(ctx), row_(boundRow), fields_(fields)
    {
    }

    platform::Value eval(const ExprNode& n);
    // Whether a condition holds, without making its values where it need not: the
    // same outcome as eval() of the node giving the logical true (True), false
    // (False), the empty value (Empty), or anything else or an error (Failed).
    enum class Truth { False, True, Empty, Failed };
    Truth truth(const ExprNode& n);

    bool failed() const { return !error_.ok(); }
    const ExprError& error() const { return error_; }
    // Records the first error; returns the empty value.
    platform::Value fail(ExprError::Code code, const QString& message, int position);
    // Accounts for a text of `length` characters about to be made; false (with an
    // error) when it is too long or the budget is spent.
    bool chargeText(qsizetype length, int position);

    const ExprContext& context() const { return ctx_; }
    const platform::SessionSettings& settings() const { return ctx_.settings(); }

    // The comparison `op` (Eq ... Ge) of two values: a logical, the empty value when a
    // side is empty, or an error for kinds that do not compare.
    platform::Value compare(ExprNode::Kind op, const platform::Value& a, const platform::Value& b, int position);
    Truth compareTruth(ExprNode::Kind op, const platform::Value& a, const platform::Value& b, int position);
    // Order of two values of one kind (texts character by character); false with an
    // error for kinds that do not order.
    bool order(const platform::Value& a, const platform::Value& b, int position, int* result);

    static const char* operatorText(ExprNode::Kind k);

private:
    // The node's value; literals without a copy.
    const platform::Value& evalRef(const ExprNode& n, platform::Value& scratch);
    platform::Value arithmetic(const ExprNode& n);
    platform::Value logic(const ExprNode& n, bool isAnd);
    platform::Value kindError(ExprNode::Kind op, const platform::Value& a, const platform::Value& b, int position);

    const ExprContext& ctx_;
    const platform::RowView* row_;
    const std::vector<int>* fields_;
    qint64 steps_ = 0;
    ExprError error_;
};

} // namespace framework
