#pragma once
// The conditions by which the interchange reads its rows, each handed to the
// database as well, so that only the rows wanted are read.

#include "platform/db/RowFilter.h"

#include <QDate>
#include <QStringList>

namespace interchange {

class RowFilters {
public:
    // Keys handed to the database at once, at most.
    static constexpr int KeysPerQuery = 400;

    // A text field, without trailing blanks, equal to one of the values (without
    // blanks at their ends); none: no row.
    static platform::RowFilter textIn(int field, const QStringList& values);
    // A date field from `from` to `to`, both days included; no row when the start
    // lies after the end.
    static platform::RowFilter dateBetween(int field, const QDate& from, const QDate& to);
    static platform::RowFilter logicalIs(int field, bool value);
    // A text field that begins with the prefix exactly; every row for an empty one.
    static platform::RowFilter textPrefix(int field, const QString& prefix);
    // Every condition at once.
    static platform::RowFilter all(const QList<platform::RowFilter>& filters);
    // The keys, blanks at their ends off, empty and repeated ones left out, in
    // groups of KeysPerQuery.
    static QList<QStringList> chunks(const QStringList& keys);
    // Conditions for the database that together take (at least) the rows whose text
    // field is one of the keys: the keys in order, each group of KeysPerRange read as
    // the range from its first to its last key; the reader tests each row it is given.
    // For many keys that lie close together, as the keys of one database do.
    static constexpr int KeysPerRange = 2000;
    static QList<platform::RowFilter> keyRanges(int field, const QStringList& keys);
};

} // namespace interchange
