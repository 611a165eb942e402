/*
 * Builds the tree by recursive descent, with one method per level of precedence: OR, AND, NOT,
 * comparison, + and -, * and /, unary signs, then primaries. Each level reads its operands through
 * the next tighter one, and parentheses and call arguments start again at the OR level. Plain
 * field names are gathered in a shared list, and field nodes refer to it by index. Methods return
 * false on failure, the first error is kept, and parse then empties the tree and the names.
 * Nesting is limited on the way down and tree height on the way up.
 */
#include "framework/expr/ExprParser.h"

#include "framework/expr/ExprFunction.h"
#include "framework/expr/ExprFunctions.h"

#include <algorithm>

namespace framework {

using Kind = ExprNode::Kind;

namespace {

ExprNode makeNode(Kind kind, int position)
{
    ExprNode n;
    n.kind = kind;
    n.position = position;
    return n;
}

// Takes over both operands. The height is still the default here, so callers must run finish on
// the result.
ExprNode makeBinary(Kind kind, int position, ExprNode&& left, ExprNode&& right)
{
    ExprNode n = makeNode(kind, position);
    n.args.reserve(2);
    n.args.push_back(std::move(left));
    n.args.push_back(std::move(right));
    return n;
}

} // namespace

// `root`, `names` and `error` are all written on both outcomes: a failure leaves an empty node and
// no names, a success clears any earlier error. `extra` may be null.
bool ExprParser::parse(QStringView text, ExprNode* root, QStringList* names, ExprError* error,
                       const ExtraFunctions* extra)
{
    *root = ExprNode();
    names->clear();
    // Checked before tokenizing, which also bounds the number of tokens and of operands in a flat
    // AND or OR.
    if (text.size() > MaxLength) {
        *error = ExprError::make(ExprError::Code::TooLong,
                                 QStringLiteral("Izraz je predug (najviše %1 znakova).").arg(MaxLength));
        return false;
    }
    if (text.trimmed().isEmpty()) {
        *error = ExprError::make(ExprError::Code::Syntax, QStringLiteral("Izraz je prazan."));
        return false;
    }
    std::vector<Token> tokens;
    if (!ExprLexer::tokenize(text, &tokens, error))
        return false;
    ExprParser p(tokens, names, extra);
    // parseOr stops at the first token it can't use, so anything but End is an error, as in "1 2".
    // unexpected returns false and is called inside the condition just to record that error.
    if (!p.parseOr(root) || (p.peek().type != Type::End && !p.unexpected(p.peek()))) {
        *error = p.error_;
        *root = ExprNode();
        names->clear();
        return false;
    }
    *error = ExprError();
    return true;
}

// Keeps the first error, the one nearest the cause, and returns false so that callers can return
// its result directly.
bool ExprParser::fail(ExprError::Code code, const QString& message, int position)
{
    if (error_.ok())
        error_ = ExprError::make(code, message, position);
    return false;
}

// For "1 +" the missing operand is the End token at position 4, reported as an incomplete
// expression rather than a syntax error.
bool ExprParser::unexpected(const Token& t)
{
    if (t.type == Type::End)
        return fail(ExprError::Code::Syntax, QStringLiteral("Izraz je nepotpun."), t.position);
    return fail(ExprError::Code::Syntax, QStringLiteral("Sintaksna pogreška na mjestu %1.").arg(t.position),
                t.position);
}

// Called before descending, so it bounds the recursion of the parser itself. Every success needs a
// matching leave; after a failure the count is left raised, as the whole parse is given up.
bool ExprParser::enter(int position)
{
    if (++depth_ > MaxNesting)
        return fail(ExprError::Code::TooDeep,
                    QStringLiteral("Izraz je preduboko ugniježđen (najviše %1 razina).").arg(MaxNesting), position);
    return true;
}

// Call it once the operands are in place, since the height is taken from them. It catches what
// enter can't: 1+2+3+4 is built in a loop without nesting, yet its tree leans left and is 4 levels
// high.
bool ExprParser::finish(ExprNode* node)
{
    int h = 0;
    for (const auto& a : node->args)
        h = std::max(h, a.height);
    node->height = h + 1;
    if (node->height > MaxHeight)
        return fail(ExprError::Code::TooDeep, QStringLiteral("Izraz je presložen."), node->position);
    return true;
}

bool ExprParser::parseOr(ExprNode* out)
{
    ExprNode first;
    if (!parseAnd(&first))
        return false;
    // A single operand is passed up as it is, so levels without an operator add no node and no
    // height.
    if (peek().type != Type::Or) {
        *out = std::move(first);
        return true;
    }
    // One flat node for the whole chain: a or b or c gives three operands and height 2, placed at
    // the first OR.
    ExprNode n = makeNode(Kind::Or, peek().position);
    n.args.push_back(std::move(first));
    while (peek().type == Type::Or) {
        take();
        ExprNode next;
        if (!parseAnd(&next))
            return false;
        n.args.push_back(std::move(next));
    }
    *out = std::move(n);
    return finish(out);
}

// Works as parseOr does, one level tighter: a or b and c becomes an OR of a and the AND node.
bool ExprParser::parseAnd(ExprNode* out)
{
    ExprNode first;
    if (!parseNot(&first))
        return false;
    if (peek().type != Type::And) {
        *out = std::move(first);
        return true;
    }
    ExprNode n = makeNode(Kind::And, peek().position);
    n.args.push_back(std::move(first));
    while (peek().type == Type::And) {
        take();
        ExprNode next;
        if (!parseNot(&next))
            return false;
        n.args.push_back(std::move(next));
    }
    *out = std::move(n);
    return finish(out);
}

// NOT here is looser than comparison: not a = b negates the result of a = b. A NOT met after
// another operator is handled by parseUnary and takes in only the operand next to it.
bool ExprParser::parseNot(ExprNode* out)
{
    if (peek().type != Type::Not)
        return parseComparison(out);
    const Token& t = take();
    if (!enter(t.position))
        return false;
    ExprNode operand;
    // Recursion lets NOT be repeated, and each repetition counts as a level of nesting.
    bool ok = parseNot(&operand);
    leave();
    if (!ok)
        return false;
    ExprNode n = makeNode(Kind::Not, t.position);
    n.args.push_back(std::move(operand));
    *out = std::move(n);
    return finish(out);
}

// Comparisons chain to the left: a < b < c compares the result of a < b with c.
bool ExprParser::parseComparison(ExprNode* out)
{
    ExprNode left;
    if (!parseAdditive(&left))
        return false;
    for (;;) {
        Kind k;
        switch (peek().type) {
        case Type::Eq: k = Kind::Eq; break;
        case Type::ExactEq: k = Kind::ExactEq; break;
        case Type::Ne: k = Kind::Ne; break;
        case Type::Lt: k = Kind::Lt; break;
        case Type::Le: k = Kind::Le; break;
        case Type::Gt: k = Kind::Gt; break;
        case Type::Ge: k = Kind::Ge; break;
        default:
            *out = std::move(left);
            return true;
        }
        const int position = take().position;
        ExprNode right;
        if (!parseAdditive(&right))
            return false;
        // The tree so far becomes the left operand of the new node. finish must run in each round,
        // as it reads the height of that operand.
        left = makeBinary(k, position, std::move(left), std::move(right));
        if (!finish(&left))
            return false;
    }
}

// Grouping to the left matters for minus: 10-3-2 is (10-3)-2 = 5, not 10-(3-2) = 9.
bool ExprParser::parseAdditive(ExprNode* out)
{
    ExprNode left;
    if (!parseMultiplicative(&left))
        return false;
    while (peek().type == Type::Plus || peek().type == Type::Minus) {
        const Token& t = take();
        ExprNode right;
        if (!parseMultiplicative(&right))
            return false;
        left = makeBinary(t.type == Type::Plus ? Kind::Add : Kind::Sub, t.position, std::move(left), std::move(right));
        if (!finish(&left))
            return false;
    }
    *out = std::move(left);
    return true;
}

// Being below parseAdditive makes 2+3*4 an addition of 2 and the product. Division groups to the
// left, so 8/4/2 is 1.
bool ExprParser::parseMultiplicative(ExprNode* out)
{
    ExprNode left;
    if (!parseUnary(&left))
        return false;
    while (peek().type == Type::Star || peek().type == Type::Slash) {
        const Token& t = take();
        ExprNode right;
        if (!parseUnary(&right))
            return false;
        left = makeBinary(t.type == Type::Star ? Kind::Mul : Kind::Div, t.position, std::move(left), std::move(right));
        if (!finish(&left))
            return false;
    }
    *out = std::move(left);
    return true;
}

// Signs bind tighter than * and /, so -a*b multiplies the negated a by b. Repeated signs such as
// --a recurse and count towards the nesting limit.
bool ExprParser::parseUnary(ExprNode* out)
{
    const Type t = peek().type;
    if (t != Type::Minus && t != Type::Plus && t != Type::Not)
        return parsePrimary(out);
    const Token& op = take();
    if (!enter(op.position))
        return false;
    ExprNode operand;
    bool ok = parseUnary(&operand);
    leave();
    if (!ok)
        return false;
    if (t == Type::Plus) {
        // unary plus checks that its operand is a number when evaluated
        ExprNode n = makeBinary(Kind::Add, op.position, makeNode(Kind::Literal, op.position), std::move(operand));
        // +x is stored as 0 + x, both new nodes placed at the sign. Until this line the left
        // literal holds the empty value.
        n.args[0].literal = platform::Value(0);
        *out = std::move(n);
        return finish(out);
    }
    ExprNode n = makeNode(t == Type::Minus ? Kind::Neg : Kind::Not, op.position);
    n.args.push_back(std::move(operand));
    *out = std::move(n);
    return finish(out);
}

// Literals and fields skip finish, as the default height of 1 is right for a leaf.
bool ExprParser::parsePrimary(ExprNode* out)
{
    const Token& t = peek();
    switch (t.type) {
    case Type::Literal: {
        take();
        ExprNode n = makeNode(Kind::Literal, t.position);
        n.literal = t.literal;
        *out = std::move(n);
        return true;
    }
    case Type::Name: {
        take();
        if (peek().type == Type::LParen) {
            // Functions have no alias, so alias.name( is refused at the parenthesis.
            if (!t.alias.isEmpty())
                return unexpected(peek());
            return parseCall(t, out);
        }
        ExprNode n = makeNode(t.alias.isEmpty() ? Kind::Field : Kind::AliasField, t.position);
        n.alias = t.alias;
        n.name = t.name;
        if (n.kind == Kind::Field) {
            // A repeated name reuses its slot: a + b + a gives the names a, b and the slots 0, 1,
            // 0. The lexer has lowered the case, so A and a share one. Alias fields stay out of
            // the list and keep slot -1.
            qsizetype slot = names_->indexOf(t.name);
            if (slot < 0) {
                names_->append(t.name);
                slot = names_->size() - 1;
            }
            n.slot = int(slot);
        }
        *out = std::move(n);
        return true;
    }
    case Type::LParen: {
        take();
        if (!enter(t.position))
            return false;
        // Parentheses leave no node, but they still shape the tree: (a or b) or c is an OR inside
        // an OR, not one flat node.
        bool ok = parseOr(out);
        leave();
        if (!ok)
            return false;
        if (peek().type != Type::RParen)
            return unexpected(peek());
        take();
        return true;
    }
    default:
        return unexpected(t);
    }
}

bool ExprParser::parseCall(const Token& nameToken, ExprNode* out)
{
    const QString upper = nameToken.name.toUpper();
    const ExprFunction* fn = ExprFunctions::find(upper);
    // Searched only when the fixed set has no such function, so an extra one can't replace a
    // built-in. The comparison is exact, so names of extra functions must be in upper case.
    for (qsizetype i = 0; !fn && extra_ && i < extra_->size(); ++i)
        if (QLatin1String((*extra_)[i]->name) == upper)
            fn = (*extra_)[i];
    // Tested before the arguments are read, so an unknown name is reported ahead of errors inside
    // the parentheses.
    if (!fn)
        return fail(ExprError::Code::UnknownFunction, QStringLiteral("Nepoznata funkcija %1.").arg(upper),
                    nameToken.position);
    // The caller has already seen the opening parenthesis, so this takes it without a check.
    const Token& open = take();
    if (!enter(open.position))
        return false;
    ExprNode n = makeNode(Kind::Call, nameToken.position);
    n.name = upper;
    n.function = fn;
    if (peek().type != Type::RParen) {
        // Arguments are full expressions and share one level of nesting. After a comma another one
        // is required: in a list ending ",)" parseOr meets the closing parenthesis and fails.
        for (;;) {
            ExprNode arg;
            if (!parseOr(&arg)) {
                leave();
                return false;
            }
            n.args.push_back(std::move(arg));
            if (peek().type != Type::Comma)
                break;
            take();
        }
    }
    leave();
    if (peek().type != Type::RParen)
        return unexpected(peek());
    take();
    const int count = int(n.args.size());
    // Both limits are inclusive. The count is tested after the closing parenthesis, so syntax
    // errors in the arguments are reported first.
    if (count < fn->minArgs || count > fn->maxArgs)
        return fail(ExprError::Code::ArgumentCount,
                    QStringLiteral("Pogrešan broj argumenata funkcije %1.").arg(upper), nameToken.position);
    *out = std::move(n);
    return finish(out);
}

} // namespace framework
