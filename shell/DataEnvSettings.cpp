/*
 * Turns an ini text into the optional members of DataEnvSettings. ParseIniStr evaluates the
 * expressions into rows of name and value and lists those that failed; the remaining rows go
 * through a table of setters keyed by name. A member stays unset when no row filled it.
 */
#include "shell/DataEnvSettings.h"

#include "framework/procs/IniString.h"
#include "framework/core/PropertyBag.h"
#include "framework/core/PropertyTable.h"
#include "framework/core/ValueArray.h"

using framework::PropertyBag;
using platform::Value;

namespace shell {

namespace {

// The names taken, each into its member.
const framework::PropertyTable<DataEnvSettings>& names()
{
    using P = framework::PropertyTable<DataEnvSettings>;
    using T = DataEnvSettings;
    // Built once, on the first call. The keys are upper case because read() upper-cases a name
    // before it looks it up. Only CSTARTSELECT loses its outer blanks.
    static const P table{
        P::computed("CSTARTSELECT", {}, [](T& d, const Value& v) { d.startSelect = PropertyBag::toText(v).trimmed(); }),
        P::computed("CFORWHILE", {}, [](T& d, const Value& v) { d.forWhile = PropertyBag::toText(v); }),
        P::computed("CSCOPE", {}, [](T& d, const Value& v) { d.scope = PropertyBag::toText(v); }),
        P::computed("NSTARTPAGE", {}, [](T& d, const Value& v) { d.startPage = PropertyBag::toInt(v); }),
        P::computed("NENDPAGE", {}, [](T& d, const Value& v) { d.endPage = PropertyBag::toInt(v); }),
    };
    return table;
}

} // namespace

DataEnvSettings DataEnvSettings::read(const QString& ini, const framework::ExprContext& ctx)
{
    DataEnvSettings out;
    framework::ValueArray rows;
    QList<framework::IniString::EvalError> errors;
    const int n = framework::IniString::ParseIniStr(ini, QString(), QString(), &rows, &ctx, &errors);
    QStringList failed;
    for (const auto& e : std::as_const(errors)) {
        out.errors << QStringLiteral("%1: %2").arg(e.name, e.error.message);
        // Failures are matched by name, not by row: one failed expression drops every row of the
        // same name.
        failed << e.name.trimmed().toUpper();
    }
    for (int i = 0; i < n; ++i) {
        const QString name = PropertyBag::toText(rows.at(i, 0)).trimmed();
        const platform::Value& v = rows.at(i, 1);
        const QString key = name.toUpper();
        if (failed.contains(key))
            continue;
        if (!names().set(out, key, v) && !name.isEmpty())
            out.ignored << name;
    }
    return out;
}

} // namespace shell
