#pragma once
// A function's view of its call: its arguments, evaluated when asked for (so that
// IIF and NVL evaluate only what they need), and the way to report an error.

#include "framework/expr/ExprEvaluator.h"

namespace framework {

class ExprCall {
public:
    ExprCall(ExprEvaluator& evaluator, const ExprNode& node) : ev_(evaluator), node_(node) {}

    int count() const { return int(node_.args.size()); }
    const QString& name() const { return node_.name; }
    int position() const { return node_.position; }

    // The value of argument i (from 0); the empty value once the evaluation failed.
    platform::Value arg(int i);
    bool failed() const { return ev_.failed(); }

    // Typed arguments. False when the argument is the empty value (the function's
    // value is then empty too) or of another kind (an error is recorded).
    bool text(int i, QString* out);
    bool number(int i, platform::Decimal* out);
    bool whole(int i, qint64* out);       // a number without its fraction
    bool date(int i, QDate* out);         // also the date of a date and time
    bool logical(int i, bool* out);

    // Records an error about the function's arguments; returns the empty value.
    platform::Value argumentError();
    platform::Value kindError(int i, const platform::Value& v);
    // A text of `length` characters may be made (see ExprEvaluator::chargeText).
    bool chargeText(qsizetype length) { return ev_.chargeText(length, node_.position); }

    ExprEvaluator& evaluator() { return ev_; }
    const platform::SessionSettings& settings() const { return ev_.settings(); }

private:
    ExprEvaluator& ev_;
    const ExprNode& node_;
};

} // namespace framework
