#pragma once
// A condition over the rows of a cursor: a predicate over the row being tested
// (it may read the current row of another alias) and, optionally, simple terms
// that the engine hands to SQL with bound parameters. The SQL part only narrows
// what is read; the predicate always decides.

#include "platform/db/RowView.h"

#include <functional>
#include <memory>

namespace platform {

using RowPredicate = std::function<bool(const RowView&)>;

struct SqlCondition {
    enum class Op { And, Or, Eq, Prefix, Ne, Lt, Le, Gt, Ge };
    Op op = Op::And;
    // For comparisons: the field of the cursor's table and the value it is compared
    // with, computed each time rows are read (it may come from another alias).
    int field = -1;
    std::function<Value()> value;
    // For And/Or.
    QList<SqlCondition> terms;

    static SqlCondition compare(Op op, int field, std::function<Value()> value)
    {
        SqlCondition c;
        c.op = op;
        c.field = field;
        c.value = std::move(value);
        return c;
    }
};

struct RowFilter {
    RowPredicate test;                       // empty: every row
    std::shared_ptr<SqlCondition> sql;       // optional narrowing
    QString text;                            // the condition as written, for messages
    // True while the SQL part, where it is handed to SQL whole, keeps exactly the
    // rows the predicate passes: counts and places may then be left to SQL. Empty:
    // the predicate decides.
    std::function<bool()> sqlExact;

    bool isEmpty() const { return !test && !sql; }
};

} // namespace platform
