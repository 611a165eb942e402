#pragma once
// A rule or price formula of a contract: an expression of the expression language
// in which markers between two "#" (case ignored) stand for the inputs of pricing.
// The text is substituted once (each marker becomes the name of its input), parsed
// once and evaluated over the current inputs as often as needed. A text whose
// substitution fails (a lone "#", an unknown marker) is never evaluated.
//
// "#DAN#", "#TJEDAN#" and "#TJ#" are accepted but stand for no input: a formula
// that uses them cannot be evaluated.

#include "framework/expr/Expression.h"
#include "masterdata/ContractInputs.h"

#include <QStringList>
#include <optional>

namespace masterdata {

class ContractFormula {
public:
    static const QString Error;   // "#ERROR#"

    // The name of the input a marker (with its two "#") stands for; Error when none.
    static QString convertstring(const QString& marker);
    // The text with every marker replaced by its input's name, or Error.
    static QString parseformula(const QString& text);

    ContractFormula() = default;
    explicit ContractFormula(const QString& text);

    const QString& text() const { return text_; }
    bool substituted() const { return substituted_; }
    // Blank once substituted: a rule that says nothing.
    bool blank() const { return blank_; }

    // A rule holds when its substitution succeeded, it is not blank and it evaluates
    // to true. An evaluation error goes to `errors`; a blank rule is not evaluated.
    bool matches(const ContractInputs& in, QStringList* errors) const;
    // The number a price formula gives; nothing when the substitution failed, it does
    // not evaluate (reported in `errors`, an empty formula included) or its value is
    // no number.
    std::optional<platform::Decimal> value(const ContractInputs& in, QStringList* errors) const;

private:
    std::optional<framework::ExprResult> evaluate(const ContractInputs& in, QStringList* errors) const;

    QString text_;
    bool substituted_ = false;
    bool blank_ = true;
    framework::Expression expr_;
};

} // namespace masterdata
