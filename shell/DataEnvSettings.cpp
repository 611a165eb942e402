#include "shell/DataEnvSettings.h"

#include "framework/procs/IniString.h"
#include "framework/core/PropertyBag.h"
#include "framework/core/ValueArray.h"

using framework::PropertyBag;

namespace shell {

DataEnvSettings DataEnvSettings::read(const QString& ini, const framework::ExprContext& ctx)
{
    DataEnvSettings out;
    framework::ValueArray rows;
    QList<framework::IniString::EvalError> errors;
    const int n = framework::IniString::ParseIniStr(ini, QString(), QString(), &rows, &ctx, &errors);
    QStringList failed;
    for (const auto& e : std::as_const(errors)) {
        out.errors << QStringLiteral("%1: %2").arg(e.name, e.error.message);
        failed << e.name.trimmed().toUpper();
    }
    for (int i = 0; i < n; ++i) {
        const QString name = PropertyBag::toText(rows.at(i, 0)).trimmed();
        const platform::Value& v = rows.at(i, 1);
        const QString key = name.toUpper();
        if (failed.contains(key))
            continue;
        if (key == u"CSTARTSELECT")
            out.startSelect = PropertyBag::toText(v).trimmed();
        else if (key == u"CFORWHILE")
            out.forWhile = PropertyBag::toText(v);
        else if (key == u"CSCOPE")
            out.scope = PropertyBag::toText(v);
        else if (key == u"NSTARTPAGE")
            out.startPage = PropertyBag::toInt(v);
        else if (key == u"NENDPAGE")
            out.endPage = PropertyBag::toInt(v);
        else if (!name.isEmpty())
            out.ignored << name;
    }
    return out;
}

} // namespace shell
