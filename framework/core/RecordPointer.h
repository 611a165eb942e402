#pragma once
// The record pointer of one open table, as a guarded move sees it. The caller
// wraps the table it has selected or named.

#include <QString>

namespace framework {

class RecordPointer {
public:
    enum class MoveError { None, OutOfRange, NotInIndex, Other };

    virtual ~RecordPointer() = default;
    virtual QString alias() const = 0;
    // Rows of the table, deleted ones counted.
    virtual qint64 reccount() const = 0;
    virtual qint64 recno() const = 0;
    // Moves to the record and tells what went wrong, if anything.
    virtual MoveError go(qint64 recno) = 0;
};

} // namespace framework
