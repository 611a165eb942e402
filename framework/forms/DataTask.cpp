/*
 * Saves, reverts and deletes rows of named aliases, and walks the controls of a form.
 * intransaction is the frame for work on several aliases: it takes them one by one through
 * getitem, runs the given function on each and commits only when all succeeded. Functions such as
 * commitalias and markdeleted fit into that frame, returning false and passing on the engine's
 * reason. An alias that is not open also gives false, but with no reason set.
 */
#include "framework/forms/DataTask.h"

#include "framework/core/DataEntryControl.h"
#include "framework/expr/ExprFilter.h"
#include "framework/forms/FormControls.h"
#include "framework/procs/IniString.h"
#include "platform/db/TransactionGuard.h"

#include <QObject>

using namespace platform;

namespace framework {

QStringList DataTask::lines(const QString& text)
{
    QStringList out;
    for (const QString& l : IniString::splitLines(text))
        out << l.trimmed();
    return out;
}

QStringList DataTask::aliaslist(const QString& argument, const QString& fallback)
{
    QStringList out = lines(argument.isNull() ? fallback : argument);
    if (out.isEmpty())
        out << QString();
    return out;
}

std::optional<QString> DataTask::getitem(const QString& list, int n)
{
    if (n < 1)
        n = 1;
    if (list.trimmed().isEmpty())
        return std::nullopt;
    QString t = list;
    // A carriage return and a line feed each end an item, so a pair left as it is would add an
    // empty item between two lines.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    int item = 1;
    qsizetype start = 0;
    // The loop goes one step past the last character so that the end of the text closes the last
    // item. In "a;;c" item 2 is empty, item 3 is "c" and item 4 gives nullopt.
    for (qsizetype i = 0; i <= t.size(); ++i) {
        if (i < t.size() && t[i] != u';' && t[i] != u'\r' && t[i] != u'\n')
            continue;
        if (item == n)
            return t.mid(start, i - start).trimmed();
        ++item;
        start = i + 1;
    }
    return std::nullopt;
}

QString DataTask::getallused(const DataSession& session)
{
    return session.aliases().join(u';');
}

int DataTask::getbuffermode(const DataSession& session, const QString& alias)
{
    const Cursor* c = alias.trimmed().isEmpty() ? session.selected() : session.cursor(alias.trimmed());
    return c ? c->bufferMode() : 0;
}

bool DataTask::commitalias(DataSession& session, const QString& alias, EngineError* error)
{
    Cursor* c = session.cursor(alias.trimmed());
    if (!c)
        return false;
    bool ok = true;
    // The flag passed to commit is false for row buffering and true for the whole table. Other
    // modes have nothing pending and count as success.
    switch (c->bufferMode()) {
    case 2:
    case 3: ok = c->commit(false); break;
    case 4:
    case 5: ok = c->commit(true); break;
    default: break;
    }
    if (!ok && error)
        *error = c->lastError();
    return ok;
}

bool DataTask::commitrecords(DataSession& session, const QString& alias, const QList<qint64>& recnos,
                             EngineError* error)
{
    Cursor* c = session.cursor(alias.trimmed());
    if (!c)
        return false;
    if (c->bufferMode() <= 1 || recnos.isEmpty())
        return true;
    bool ok = c->commitRecords(recnos);
    if (!ok && error)
        *error = c->lastError();
    return ok;
}

bool DataTask::revertalias(DataSession& session, const QString& alias)
{
    Cursor* c = session.cursor(alias.trimmed());
    if (!c)
        return false;
    switch (c->bufferMode()) {
    case 2:
    case 3: return c->revert(false);
    case 4:
    case 5: return c->revert(true);
    default: return true;
    }
}

bool DataTask::markdeleted(DataSession& session, const QString& alias, const QString& condition,
                           QList<qint64>* recnos, EngineError* error)
{
    Cursor* c = session.cursor(alias.trimmed());
    if (!c)
        return false;
    if (condition.trimmed().isEmpty()) {
        if (c->recno() == 0)
            return true;   // no current row: nothing to delete
        // Read before the delete, so the number is that of the deleted row whatever deleteCurrent
        // does to the cursor.
        const qint64 recno = c->recno();
        if (!c->deleteCurrent()) {
            if (error)
                *error = c->lastError();
            return false;
        }
        // A row without a positive number is deleted too but not listed, since recnos takes stored
        // rows only.
        if (recnos && recno > 0)
            recnos->append(recno);
        return true;
    }
    std::optional<RowFilter> f = ExprFilter::forCursor(session, c->alias(), condition.trimmed());
    if (!f)
        return false;
    c->deleteWhere(*f, recnos);
    if (!c->lastError().ok()) {
        if (error)
            *error = c->lastError();
        return false;
    }
    return true;
}

bool DataTask::intransaction(DataSession& session, const QString& aliases, const AliasWork& work,
                             EngineError* error)
{
    // The first reason is kept and later ones are dropped. The caller must pass in an error that
    // is still ok, or the old reason would hide the new one.
    const auto note = [error](const EngineError& e) {
        if (error && error->ok() && !e.ok())
            *error = e;
    };
    TransactionGuard tx(session);
    if (!tx.begun()) {
        note(tx.error());
        return false;
    }
    bool ok = true;
    for (int i = 1; ok; ++i) {
        const std::optional<QString> item = getitem(aliases, i);
        if (!item)
            break;
        // An empty item is skipped and does not end the list: "a;;b" works on a and then on b.
        if (item->isEmpty())
            continue;
        EngineError err;
        ok = work(session, *item, &err);
        note(err);
    }
    // After a failed item the commit is skipped, and the guard rolls the work back as it goes out
    // of scope. A refused commit also makes the whole call fail.
    if (ok && !tx.commit()) {
        note(tx.error());
        ok = false;
    }
    return ok;
}

void DataTask::cleareditstate(QObject* root)
{
    for (const FormControls::Entry& e : FormControls::of(root)) {
        if (!e.widget)
            continue;
        e.control->setlUpdated(false);
        e.control->setTextColor(Qt::black);
    }
}

bool DataTask::procdataentry(QObject* root)
{
    // Controls that were not edited are passed over. The first refusal ends the walk, so edited
    // controls after it are not checked in this call.
    for (const FormControls::Entry& e : FormControls::of(root))
        if (e.widget && e.control->lUpdated() && !e.control->procdataentry())
            return false;
    return true;
}

} // namespace framework
