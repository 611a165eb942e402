#pragma once
// The six customs boxes of a header without a screen: a value entered in a box is
// checked and runs the box's steps, and every value a step sets counts as entered
// in its box, so that one entry can set off a chain, as on the form.

#include "shipments/CustomsControlNumber.h"

#include <QHash>

namespace shipments {

class CustomsRuleChain {
public:
    explicit CustomsRuleChain(CustomsControlNumber::Variant variant) : variant_(variant) {}

    // A value typed and left, or set by a rule. False when the box's check refused
    // it: the box keeps the value, with the reason.
    bool enter(const QString& box, const platform::Value& value);

    platform::Value value(const QString& box) const { return values_.value(box.toUpper()); }
    QString error(const QString& box) const { return errors_.value(box.toUpper()); }

private:
    CustomsControlNumber::Variant variant_;
    QHash<QString, platform::Value> values_;
    QHash<QString, QString> errors_;
    int depth_ = 0;
};

} // namespace shipments
