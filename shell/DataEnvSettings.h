#pragma once
// The data-environment settings of a print form (an ini string: NAME=expression a
// line) as the report engine takes them: only the record selection of the run,
// cStartSelect, cForWhile, cScope, nStartPage and nEndPage. Other names (printer,
// copies, layout) are left out, so that a print form's settings cannot redirect
// what the workstation's settings chose.

#include <QString>
#include <QStringList>
#include <optional>

namespace framework {
class ExprContext;
}

namespace shell {

struct DataEnvSettings {
    std::optional<QString> startSelect;
    std::optional<QString> forWhile;
    std::optional<QString> scope;
    std::optional<int> startPage;
    std::optional<int> endPage;
    QStringList ignored;     // names that are not record selection
    QStringList errors;      // values that could not be evaluated, "name: message"

    // Values are expressions, evaluated through ctx (names of the session's rows).
    static DataEnvSettings read(const QString& ini, const framework::ExprContext& ctx);
};

} // namespace shell
