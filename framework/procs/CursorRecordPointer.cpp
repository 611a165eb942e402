/*
 * Lets the guarded move work on a platform cursor by passing the RecordPointer calls on to it.
 */
#include "framework/procs/CursorRecordPointer.h"

#include "platform/db/Cursor.h"

namespace framework {

QString CursorRecordPointer::alias() const
{
    return c_.alias();
}

qint64 CursorRecordPointer::reccount() const
{
    // The filter is taken off so that the count covers the rows it hides, and is put back before
    // returning.
    const platform::RowFilter filter = c_.filter();
    if (!filter.isEmpty())
        c_.clearFilter();
    qint64 n = c_.count();
    if (n == 0)
        n = c_.pendingCount();   // rows deleted here stay in the table until written
    if (!filter.isEmpty())
        c_.setFilter(filter);
    return n;
}

qint64 CursorRecordPointer::recno() const
{
    return c_.recno();
}

RecordPointer::MoveError CursorRecordPointer::go(qint64 recno)
{
    if (c_.goRecord(recno))
        return MoveError::None;
    return c_.lastError().code == platform::EngineError::Code::NoCurrentRow ? MoveError::OutOfRange : MoveError::Other;
}

} // namespace framework
