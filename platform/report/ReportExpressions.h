#pragma once
// How a report evaluates the expressions of its layout: field expressions,
// print-when conditions, group keys, sums and the FOR and WHILE conditions.
// The caller injects it; the report writer knows nothing of the language.

#include "platform/report/ReportExpr.h"
#include "platform/value/Value.h"

#include <memory>

namespace platform {

class DataSession;

class ReportExpressions {
public:
    virtual ~ReportExpressions() = default;
    // Compiles once; nullptr and error for a bad text.
    virtual std::shared_ptr<const ReportExpr> compile(const QString& text, QString* error) = 0;
    // Reads the current rows of the session (a name alone: the selected alias, which
    // is the report's start alias while it runs). An empty value and error on a fault.
    virtual Value evaluate(const ReportExpr& e, DataSession& s, QString* error) = 0;
};

} // namespace platform
