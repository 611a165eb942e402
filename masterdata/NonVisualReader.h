#pragma once
// The base of the calculators and providers that other layers create for one job:
// a data session of their own with the SET block, tables opened through
// DBOpenAlias (shared, reference-counted) and closed through DBCloseAlias on
// release. They read what other workstations have committed, never what a form
// holds in its buffers, and they write nothing and show nothing.

#include "platform/db/DataSession.h"

#include <QStringList>

namespace masterdata {

class NonVisualReader {
public:
    explicit NonVisualReader(platform::Database& db);
    virtual ~NonVisualReader();
    NonVisualReader(const NonVisualReader&) = delete;
    NonVisualReader& operator=(const NonVisualReader&) = delete;

    platform::DataSession& session() { return session_; }
    // Closes every alias this object opened, the last first. Called again, nothing.
    void release();

    // A condition for the rows whose text field, without trailing blanks, equals the
    // value without blanks at its ends; the database narrows by it too.
    static platform::RowFilter keyEquals(int field, const QString& value);
    // The same for any of the values (none: no row).
    static platform::RowFilter keyIn(int field, const QStringList& values);
    // A text field of the current row without trailing blanks.
    static QString text(const platform::Cursor& c, QStringView field);

protected:
    // Opens the table of the database "data" under the alias, in stored order;
    // nullptr when it cannot be opened.
    platform::Cursor* open(const QString& table, const QString& alias);
    // An alias this object opened; nullptr otherwise.
    platform::Cursor* cursor(const QString& alias) const;

private:
    platform::DataSession session_;
    QStringList opened_;
};

} // namespace masterdata
