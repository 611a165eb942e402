#pragma once
// Report expressions in the application's expression language: a layout's fields,
// print-when conditions, group keys and the FOR and WHILE conditions of a run are
// parsed once and evaluated over the current rows of the data session (a field
// alone is one of the selected alias, the start alias while a report runs). Besides
// the fixed functions they may call those of ReportFunctions.

#include "platform/report/ReportExpressions.h"

namespace framework {

class ExpressionReportAdapter : public platform::ReportExpressions {
public:
    std::shared_ptr<const platform::ReportExpr> compile(const QString& text, QString* error) override;
    platform::Value evaluate(const platform::ReportExpr& e, platform::DataSession& s, QString* error) override;
};

} // namespace framework
