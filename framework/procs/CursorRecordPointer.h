#pragma once
// The record pointer of an open table or cursor, as the guarded move takes it.

#include "framework/core/RecordPointer.h"

namespace platform {
class Cursor;
}

namespace framework {

class CursorRecordPointer : public RecordPointer {
public:
    explicit CursorRecordPointer(platform::Cursor& cursor) : c_(cursor) {}

    QString alias() const override;
    // The rows of the table, whatever its filter shows; while none is visible, the
    // rows this session deleted and has not written yet.
    qint64 reccount() const override;
    qint64 recno() const override;
    MoveError go(qint64 recno) override;

private:
    platform::Cursor& c_;
};

} // namespace framework
