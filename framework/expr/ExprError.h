#pragma once
// What went wrong in parsing or evaluating an expression.

#include <QString>

namespace framework {

struct ExprError {
    enum class Code {
        None,
        Syntax,            // the text is no expression
        UndefinedName,     // a name that no row or alias gives
        UnknownFunction,
        ArgumentCount,
        Kind,              // an operation on values of kinds it does not take
        Argument,          // a function argument out of its range
        DivisionByZero,
        Overflow,          // a number or a text too large
        TooLong,           // the text is longer than an expression may be
        TooDeep,           // nested deeper than an expression may be
        TooManySteps,      // the evaluation ran over its budget
    };

    Code code = Code::None;
    QString message;       // Croatian, for the clerk
    int position = 0;      // 1-based character of the text where it was found; 0 unknown

    bool ok() const { return code == Code::None; }
    static ExprError make(Code code, const QString& message, int position = 0)
    {
        ExprError e;
        e.code = code;
        e.message = message;
        e.position = position;
        return e;
    }
};

} // namespace framework
