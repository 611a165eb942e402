#pragma once
// The fixed set of functions of the expression language. They only compute: none
// reads a table, moves a row pointer or runs anything.

#include "framework/expr/ExprFunction.h"
#include "platform/db/SessionSettings.h"

#include <QStringView>
#include <span>

namespace framework {

class ExprFunctions {
public:
    // The function of that name (case ignored); nullptr when there is none.
    static const ExprFunction* find(QStringView name);
    static std::span<const ExprFunction> all();

    // Display text of a value: texts as they are, numbers with their decimals and the
    // session's decimal point, dates dd.mm.yyyy, logicals .T. and .F., the empty
    // value .NULL.
    static QString displayText(const platform::Value& v, const platform::SessionSettings& settings);
};

} // namespace framework
