/*
 * Makes and refills a cursor by its alias, handing the session's or the cursor's own message back
 * to the caller when a step fails.
 */
#include "interchange/registers/RegisterCursor.h"

namespace interchange {

bool RegisterCursor::create(platform::DataSession& session, const QString& alias,
                            const QList<platform::FieldDef>& columns, QString* error)
{
    const QString selected = session.selectedAlias();
    const bool ok = session.createCursor(alias, columns);
    if (!ok && error)
        *error = session.lastError().message;
    // Selects again what was selected before the call, unless that was this same alias in whatever
    // letter case or is no longer open.
    if (!selected.isEmpty() && selected.compare(alias, Qt::CaseInsensitive) != 0 && session.isOpen(selected))
        session.select(selected);
    return ok;
}

bool RegisterCursor::fill(platform::DataSession& session, const QString& alias,
                          const QList<QList<platform::Value>>& rows, QString* error)
{
    platform::Cursor* c = session.cursor(alias);
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!c)
        return fail(QStringLiteral("Radna tablica %1 nije otvorena.").arg(alias.toUpper()));
    if (!c->zap())
        return fail(c->lastError().message);
    // The old rows are already gone here, so a failure part way leaves the rows appended up to
    // then. Values go by position, row[0] into column 0.
    for (const QList<platform::Value>& row : rows) {
        if (!c->append())
            return fail(c->lastError().message);
        for (int i = 0; i < row.size(); ++i)
            if (!c->setValue(i, row[i]))
                return fail(c->lastError().message);
    }
    c->goTop();
    return true;
}

} // namespace interchange
