#pragma once
// Functions that report layouts may call beyond the fixed set of the expression
// language: procedures of the layers above the framework, which register them at
// start-up. Only the report adapter's expressions see them.

#include "framework/expr/ExprFunction.h"

#include <QList>

namespace framework {

class ReportFunctions {
public:
    // Adds a function (not owned; it must live for the run). A name that the fixed
    // set or an earlier entry already has is not added; false then.
    static bool add(const ExprFunction* function);
    static const QList<const ExprFunction*>& all();
};

} // namespace framework
