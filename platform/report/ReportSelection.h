#pragma once
// The records a report runs over: a FOR condition (records left out), a WHILE
// condition (the run stops at the first record that fails it), a scope and the
// range of pages put out.
//
// Scope: without a scope and without WHILE every record from the first; ALL every
// record from the first; NEXT n n records from the current one; RECORD n the record
// of that number; REST from the current record to the end. WHILE without a scope
// means REST.

#include <QString>
#include <limits>
#include <optional>

namespace platform {

struct ReportSelection {
    enum class Scope { Default, All, Next, Record, Rest };

    QString forCondition;
    QString whileCondition;
    Scope scope = Scope::Default;
    qint64 count = 0;           // NEXT: how many; RECORD: the record number
    int fromPage = 1;
    int toPage = std::numeric_limits<int>::max();

    // From the texts "FOR cond WHILE cond" (either clause optional, in either order,
    // keywords in any letter case) and "ALL" / "NEXT n" / "RECORD n" / "REST" / "".
    // Conditions stay text; quoted text ('...', "...", [...]) is never split.
    static std::optional<ReportSelection> parse(const QString& forWhile, const QString& scope, QString* error);
};

} // namespace platform
