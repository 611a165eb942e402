#pragma once
// A carrier of values by position, made from an array of values.

#include "platform/value/Value.h"

#include <QList>

namespace framework {

class xParameters {
public:
    xParameters() = default;
    explicit xParameters(QList<platform::Value> items) : items_(std::move(items)) {}

    int count() const { return int(items_.size()); }
    // 1-based, like the array it was made from; no value outside the range.
    platform::Value item(int n) const { return items_.value(n - 1); }
    const QList<platform::Value>& items() const { return items_; }

private:
    QList<platform::Value> items_;
};

} // namespace framework
