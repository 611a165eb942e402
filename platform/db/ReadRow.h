#pragma once
// The current row of a cursor as read from the database: its old values.

#include "platform/db/Cursor.h"

namespace platform {

class ReadRow : public RowView {
public:
    explicit ReadRow(const Cursor& c) : c_(c) {}
    const TableDef& def() const override { return c_.def(); }
    Value value(int field) const override { return c_.oldValue(field); }

private:
    const Cursor& c_;
};

} // namespace platform
