#pragma once
// The table work behind the data tasks of forms and form sets: alias lists, the
// commit and revert of an alias by its buffer mode, marking rows deleted, and the
// walks over controls that re-validate them or clear their edited state.

#include "platform/db/DataSession.h"

#include <QStringList>
#include <functional>
#include <optional>

class QObject;

namespace framework {

class DataTask {
public:
    // The aliases of a task: the lines of `argument` (trimmed) when one is given (not
    // null), else the lines of `fallback`; one empty alias when there are none.
    static QStringList aliaslist(const QString& argument, const QString& fallback);
    // The lines of a text, each trimmed.
    static QStringList lines(const QString& text);
    // Item n (from 1; 1 for n < 1) of a list separated by ";" or line breaks, trimmed;
    // nullopt past the end. A blank list has no items.
    static std::optional<QString> getitem(const QString& list, int n = 1);
    // The aliases open in the session, separated by ";" (getitem's separator); empty
    // when none is.
    static QString getallused(const platform::DataSession& session);
    // 0 not open, 1 none, 2/3 row, 4/5 table buffering; the selected alias when blank.
    static int getbuffermode(const platform::DataSession& session, const QString& alias);

    // Writes the alias's pending changes by its buffer mode (the current row under row
    // buffering, every row under table buffering, nothing when unbuffered). False when
    // the alias is not open or the engine refuses; `error` gets the engine's reason.
    static bool commitalias(platform::DataSession& session, const QString& alias, platform::EngineError* error);
    // Writes only the pending changes of the given records.
    static bool commitrecords(platform::DataSession& session, const QString& alias, const QList<qint64>& recnos,
                              platform::EngineError* error);
    // Discards the alias's pending changes by its buffer mode; false when not open.
    static bool revertalias(platform::DataSession& session, const QString& alias);
    // Marks deleted the rows its filter shows that meet the condition, or the current
    // row when the condition is blank; the stored rows marked go to `recnos`. False
    // when the alias is not open, the condition is not valid or the engine refuses.
    static bool markdeleted(platform::DataSession& session, const QString& alias, const QString& condition,
                            QList<qint64>* recnos, platform::EngineError* error);

    // The work on one alias of a list; false fails the whole list. `error` takes the
    // engine's reason.
    using AliasWork = std::function<bool(platform::DataSession&, const QString& alias, platform::EngineError* error)>;
    // The save and delete frame of forms and form sets: one transaction (a savepoint
    // inside a running one) over the items of an alias list, committed when every
    // item succeeded, else rolled back so that every edit is pending again. `error`
    // gets the first reason the engine gave.
    static bool intransaction(platform::DataSession& session, const QString& aliases, const AliasWork& work,
                              platform::EngineError* error);

    // Every DataEntryControl below `root`: lUpdated false, text black.
    static void cleareditstate(QObject* root);
    // Depth first over the children of `root`: each child's own contents first, then
    // the child itself when it is an edited DataEntryControl; stops at the first
    // refusal.
    static bool procdataentry(QObject* root);
};

} // namespace framework
