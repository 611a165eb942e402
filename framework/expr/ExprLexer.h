#pragma once
// Splits the text of an expression into tokens.

#include "framework/expr/ExprError.h"
#include "platform/value/Value.h"

#include <QStringView>
#include <vector>

namespace framework {

class ExprLexer {
public:
    struct Token {
        enum class Type {
            End,
            Literal,        // number, text, date or logical; also .NULL.
            Name,           // a name alone, or alias.name
            LParen,
            RParen,
            Comma,
            Plus,
            Minus,
            Star,
            Slash,
            Eq,
            ExactEq,
            Ne,
            Lt,
            Le,
            Gt,
            Ge,
            And,
            Or,
            Not,
        };
        Type type = Type::End;
        int position = 0;   // 1-based
        QString alias;      // Name: the alias before the point, lower case
        QString name;       // Name: lower case as written otherwise
        platform::Value literal;
    };

    // False and an error when the text holds something that is no token.
    static bool tokenize(QStringView text, std::vector<Token>* out, ExprError* error);

    // A date literal's content, between the braces: dd.mm.yyyy, ^yyyy-mm-dd (both
    // with an optional time hh:mm[:ss]) or blanks for the empty date.
    static std::optional<platform::Value> dateLiteral(QStringView content);
};

} // namespace framework
