#pragma once
// Read access to one row of a cursor: the row being tested by a filter, or the
// current row.

#include "platform/db/Catalog.h"

namespace platform {

class RowView {
public:
    virtual ~RowView() = default;
    virtual const TableDef& def() const = 0;
    virtual Value value(int field) const = 0;
    // The value where the row holds it, for reading without a copy; nullptr when the
    // row makes its values (value() then gives them).
    virtual const Value* peek(int field) const
    {
        (void)field;
        return nullptr;
    }
    Value value(QStringView name) const
    {
        int i = def().fieldIndex(name);
        return i < 0 ? Value() : value(i);
    }
};

// A row held as a plain list of values; a secret field shows its empty value. A row
// read for some fields leaves the others without a value: with `unread` (a value for
// each field) those show that value.
class ValuesRow : public RowView {
public:
    ValuesRow(const TableDef& def, const QList<Value>& values, const QList<Value>* unread = nullptr)
        : def_(def), values_(values), unread_(unread)
    {
    }
    const TableDef& def() const override { return def_; }
    Value value(int field) const override
    {
        if (field >= 0 && field < def_.fields.size() && def_.fields[field].secret)
            return def_.fields[field].emptyValue();
        if (const Value* v = held(field))
            return *v;
        return values_.value(field);
    }
    const Value* peek(int field) const override
    {
        if (field < 0 || field >= values_.size() || (field < def_.fields.size() && def_.fields[field].secret))
            return nullptr;
        return held(field);
    }

private:
    const Value* held(int field) const
    {
        if (field < 0 || field >= values_.size())
            return nullptr;
        const Value& v = values_[field];
        if (unread_ && v.isEmptyKind() && field < unread_->size())
            return &(*unread_)[field];
        return &v;
    }
    const TableDef& def_;
    const QList<Value>& values_;
    const QList<Value>* unread_;
};

} // namespace platform
