#pragma once
// An expression of the application's small expression language, parsed once and
// evaluated many times. It only computes a value: it never assigns, runs a command,
// opens a table, moves a row pointer or calls a procedure.
//
//   kinds      number, text, date (and date with time), logical, the empty value
//   literals   12  3.5  'text' "text" [text]  {dd.mm.yyyy} {^yyyy-mm-dd} {}  .T. .F. .NULL.
//   names      field (of the row being tested), alias.field (current row of another
//              alias of the same data session); letter case ignored
//   operators  + - * / and unary minus; "+" joins texts, date + days, date - date
//              = == <> != < <= > >=
//              AND OR NOT (also .AND. .OR. .NOT. and !)
//   functions  the table of ExprFunctions
//
// Between texts "=" holds when the left begins with the right (over the right's
// length, so trailing blanks of the right must match blanks), "==" only when both
// are equal, "<>" and "!=" when "=" does not hold, "<" and ">" compare character by
// character, "<=" and ">=" hold also when "=" does. The empty value makes every
// operation empty except AND and OR, which it does not decide. Kinds never mix.

#include "framework/expr/ExprContext.h"
#include "framework/expr/ExprNode.h"
#include "framework/expr/ExprResult.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace framework {

class Expression {
public:
    // No expression: evaluating it gives a syntax error.
    Expression();

    static Expression parse(const QString& text);
    // With functions of the caller's beyond the fixed set (report layouts).
    static Expression parse(const QString& text, const QList<const ExprFunction*>& extraFunctions);
    // Parses and evaluates once.
    static ExprResult evaluate(const QString& text, const ExprContext& ctx);

    bool isValid() const;
    const ExprError& error() const;         // why the text did not parse
    const QString& text() const;
    const ExprNode* root() const;           // nullptr when not valid
    const QStringList& fieldNames() const;  // the unqualified names, lower case

    // Resolves the unqualified names to the fields of a table definition, so that a
    // context whose row() has this definition is read by field index. The
    // definition must outlive the binding; the tree itself is shared and unchanged.
    void bind(const platform::TableDef& def);
    bool isBound() const { return boundDef_ != nullptr; }
    // The first unqualified name that the bound definition lacks; empty when none.
    QString unresolvedName() const;

    ExprResult evaluate(const ExprContext& ctx) const;
    // True only when the expression evaluates without error to the logical true.
    bool test(const ExprContext& ctx) const;

private:
    // The context's row when it has the bound definition: read by field index.
    const platform::RowView* boundRow(const ExprContext& ctx) const;

    struct Compiled {
        QString text;
        ExprNode root;
        QStringList names;
        ExprError error;
    };

    std::shared_ptr<const Compiled> c_;
    const platform::TableDef* boundDef_ = nullptr;
    qsizetype boundFieldCount_ = 0;
    std::vector<int> fields_;
};

} // namespace framework
