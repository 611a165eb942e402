#pragma once
// Where a row stands between the first and the last row of an order, as a number
// from 0 to 1 worked out from the keys alone, and back: the key at such a number.
// The first key field in which the two ends differ is spread evenly between them
// (numbers and dates as they count, texts as digits of the characters the two ends
// use); when every key field agrees, the row id is. An estimate: keys that crowd
// in one part of the range stand where an even spread would put them.

#include "platform/db/internal/CursorImpl.h"

namespace platform {

class KeyScale {
public:
    KeyScale(const TableDef& def, const QList<int>& keyFields, const CursorImpl::Row& first,
             const CursorImpl::Row& last);

    double fraction(const QList<Value>& values, qint64 rid) const;
    // A bound from which the rows at and after the fraction are read.
    CursorImpl::Bound bound(double fraction) const;

private:
    double number(const Value& v) const;
    double ridNumber(qint64 rid) const;
    Value valueAt(double n) const;

    const TableDef& def_;
    QList<int> keyFields_;
    QList<Value> firstValues_;
    int level_ = -1;            // the key field spread (index into keyFields_); -1: the row id
    FieldType type_ = FieldType::Character;
    double lo_ = 0, hi_ = 0;    // the numbers of the first and the last row
    // texts: the common beginning, then digits of the characters from base0_ on
    QString prefix_;
    char16_t base0_ = 0;
    int base_ = 2;
    int digits_ = 1;
};

} // namespace platform
