#pragma once
// Table procedures: the reference-counted open and close of aliases per data
// session, the field comment settings and the record mover.

#include "framework/core/ValueArray.h"
#include "platform/db/DataSession.h"

#include <QString>
#include <functional>

namespace framework {

class DataFunc {
public:
    // Opens `tctable` ("data!looktmpl") under `tcalias` in the session unless it is
    // open already, puts it under optimistic table buffering, counts the open in the
    // session's cursor "aliaslist" and selects it. False (selection unchanged) when the
    // table cannot be opened. The order of an alias that was open already is kept.
    static bool DBOpenAlias(platform::DataSession& session, const QString& tctable, const QString& tcalias);
    // Counts a close; the last one closes the alias. The previously selected alias is
    // selected again. False when the alias was not open.
    static bool DBCloseAlias(platform::DataSession& session, const QString& tcalias);
    // DBOpenAlias, fn with the alias's cursor, DBCloseAlias; where the pair would leave
    // the alias list as it is (the alias's row counts 0 and it is closed, or more and
    // it is open) the list is not written. False, fn not called, when the open fails.
    static bool WithAlias(platform::DataSession& session, const QString& tctable, const QString& tcalias,
                          const std::function<void(platform::Cursor&)>& fn);
    // The settings in the comment of the database field named by `tccontrolsource`
    // ("alias.field": the field of the table the database knows under the alias's
    // name): ParseIniStr's count, -1 for an empty comment, 0 when the comment cannot
    // be read (a cursor, no such table or field, no alias).
    static int DBGetFldProp(platform::DataSession& session, const QString& tccontrolsource, ValueArray* taretarray);
    // Moves the named alias (the selected one when empty) to its first ("TOP") or last
    // ("BOTTOM") row in its current order.
    static bool GoRecord(platform::DataSession& session, const QString& tcposition, const QString& tcalias = QString());

    static constexpr const char* AliasList = "aliaslist";
};

} // namespace framework
