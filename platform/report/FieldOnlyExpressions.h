#pragma once
// Report expressions that are only names and literals: "alias.field", "field"
// (of the start alias, else of the selected alias), 'text', "text", [text],
// numbers (12, -3.50), .T. and .F.; an empty text is the empty value.

#include "platform/report/ReportExpressions.h"

#include <QString>

namespace platform {

class FieldOnlyExpressions : public ReportExpressions {
public:
    explicit FieldOnlyExpressions(QString startAlias = QString()) : startAlias_(std::move(startAlias)) {}

    std::shared_ptr<const ReportExpr> compile(const QString& text, QString* error) override;
    Value evaluate(const ReportExpr& e, DataSession& s, QString* error) override;

private:
    QString startAlias_;
};

} // namespace platform
