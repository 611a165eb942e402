#pragma once
// One node of a parsed expression. Trees are built by the parser and never
// changed afterwards.

#include "platform/value/Value.h"

#include <vector>

namespace framework {

struct ExprFunction;

struct ExprNode {
    enum class Kind : unsigned char {
        Literal,
        Field,        // a field of the row being tested; `slot` indexes the expression's names
        AliasField,   // `alias`.`name`: a field of the current row of another alias
        Neg,
        Not,
        Add,
        Sub,
        Mul,
        Div,
        Eq,           // texts: the left begins with the right
        ExactEq,      // ==
        Ne,           // <> != : not "="
        Lt,
        Le,
        Gt,
        Ge,
        And,          // any number of operands, left to right, stops at the first false
        Or,           // stops at the first true
        Call,
    };

    Kind kind = Kind::Literal;
    int position = 0;            // 1-based character of the text
    int slot = -1;
    int height = 1;              // levels of the tree from this node down
    platform::Value literal;
    QString alias;               // AliasField, lower case
    QString name;                // Field and AliasField: lower case; Call: upper case
    const ExprFunction* function = nullptr;
    std::vector<ExprNode> args;
};

} // namespace framework
