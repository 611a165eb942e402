/*
 * Loads a named template of settings from a table and hands its rows, nested templates expanded,
 * to a callback. A TEMPLATE row leads back to the table for the rows it names, and the list of
 * names being expanded is shared by the recursive calls to stop loops.
 */
#include "framework/procs/LookTemplate.h"

#include "framework/procs/DataFunc.h"
#include "framework/procs/IniString.h"
#include "framework/procs/KeepSelection.h"
#include "framework/core/PropertyBag.h"
#include "framework/expr/SessionExprContext.h"

using namespace platform;

namespace framework {

std::optional<CtrlArray> LookTemplate::rows(DataSession& session, const QString& name)
{
    QString data;
    bool found = false;
    // The guard lives until the end of the whole if statement, so it restores the caller's
    // selection after the table is closed, and also when opening fails.
    if (KeepSelection keep(session);
        DataFunc::DBOpenAlias(session, QStringLiteral("data!looktmpl"), QStringLiteral("looktmpl"))) {
        Cursor* c = session.cursor(u"looktmpl");
        for (c->goTop(); !c->eof(); c->skip()) {
            if (c->value(u"templatename").text().trimmed() == name) {
                // The text is copied out because the cursor's table is closed before parsing. The
                // first matching record wins.
                data = c->value(u"templatedata").text();
                found = true;
                break;
            }
        }
        DataFunc::DBCloseAlias(session, QStringLiteral("looktmpl"));
    }
    if (!found)
        return std::nullopt;
    ValueArray settings;
    SessionExprContext ctx(session);
    const int n = IniString::ParseIniStr(data, QString(), QString(), &settings, &ctx);
    // A template with no settings is reported like a missing one.
    if (n <= 0)
        return std::nullopt;
    CtrlArray out;
    for (int i = 0; i < n; ++i) {
        const Value& nm = settings.at(i, 0);
        out.append(nm.isText() ? nm.text() : QString(), settings.at(i, 1));
    }
    return out;
}

void LookTemplate::apply(const CtrlArray& rows, const std::function<DataSession*()>& session, QStringList& active,
                         const std::function<void(const QString&, const CtrlRow&)>& set, int maxDepth)
{
    for (const CtrlRow& row : rows.rows()) {
        const QString name = row.name.trimmed();
        if (name.isEmpty())
            continue;
        // The template's rows are set at the place of this row, so rows after it are set later.
        if (name.compare(u"TEMPLATE", Qt::CaseInsensitive) != 0) {
            set(name, row);
            continue;
        }
        const QString tmpl = PropertyBag::toText(row.value);
        DataSession* s = session();
        // The list holds the names on the current path: if A names B and B names A, the inner A is
        // skipped. Its length is also the nesting depth.
        if (!s || active.contains(tmpl) || active.size() >= maxDepth)
            continue;
        std::optional<CtrlArray> t = LookTemplate::rows(*s, tmpl);
        if (!t)
            continue;
        active.append(tmpl);
        apply(*t, session, active, set, maxDepth);
        // Taking the name off again lets a later row use the same template once more.
        active.removeLast();
    }
}

} // namespace framework
