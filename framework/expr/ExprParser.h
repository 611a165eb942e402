#pragma once
// Builds the tree of an expression from its text, with the bounds that keep a
// hostile text from costing much: the length of the text, the depth of nesting and
// the height of the tree.

#include "framework/expr/ExprError.h"
#include "framework/expr/ExprLexer.h"
#include "framework/expr/ExprNode.h"

#include <QStringList>

namespace framework {

class ExprParser {
public:
    static constexpr int MaxLength = 4000;
    static constexpr int MaxNesting = 64;
    static constexpr int MaxHeight = 256;

    // Functions a caller adds to the fixed set for its own expressions (pointers to
    // functions that outlive the trees).
    using ExtraFunctions = QList<const ExprFunction*>;

    // The tree of `text`; `names` receives the unqualified names (lower case) that the
    // Field nodes' slots index. False and an error when the text is no expression.
    // A call is resolved among the fixed functions first, then among `extra`.
    static bool parse(QStringView text, ExprNode* root, QStringList* names, ExprError* error,
                      const ExtraFunctions* extra = nullptr);

private:
    using Token = ExprLexer::Token;
    using Type = Token::Type;

    ExprParser(const std::vector<Token>& tokens, QStringList* names, const ExtraFunctions* extra)
        : tokens_(tokens), names_(names), extra_(extra)
    {
    }

    bool parseOr(ExprNode* out);
    bool parseAnd(ExprNode* out);
    bool parseNot(ExprNode* out);
    bool parseComparison(ExprNode* out);
    bool parseAdditive(ExprNode* out);
    bool parseMultiplicative(ExprNode* out);
    bool parseUnary(ExprNode* out);
    bool parsePrimary(ExprNode* out);
    bool parseCall(const Token& nameToken, ExprNode* out);

    const Token& peek() const { return tokens_[pos_]; }
    const Token& take() { return tokens_[pos_++]; }
    bool enter(int position);
    void leave() { --depth_; }
    bool finish(ExprNode* node);   // sets the height; false when the tree grew too high
    bool fail(ExprError::Code code, const QString& message, int position);
    bool unexpected(const Token& t);

    const std::vector<Token>& tokens_;
    QStringList* names_;
    const ExtraFunctions* extra_;
    size_t pos_ = 0;
    int depth_ = 0;
    ExprError error_;
};

} // namespace framework
