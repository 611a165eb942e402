/*
 * Plays one entry through to its end: the value is stored, checked when the box holds a number,
 * and the steps of the box then enter their results in turn through enter itself.
 */
#include "shipments/CustomsRuleChain.h"

namespace shipments {

using platform::Value;

bool CustomsRuleChain::enter(const QString& box, const Value& value)
{
    const CustomsControlNumber::Box* b = CustomsControlNumber::box(box);
    // depth_ counts the entries still open, so they nest at most 17 deep (0 to 16); a deeper one
    // stores nothing.
    if (!b || depth_ > 16)
        return false;
    const QString name = QString::fromLatin1(b->name);
    values_[name] = value;
    // A refused number stays in values_ but runs no steps.
    if (b->role == CustomsControlNumber::Role::Number) {
        const auto r = CustomsControlNumber::withSerial(value.text());
        if (!r.ok()) {
            errors_[name] = r.error;
            return false;
        }
        values_[name] = Value(r.value);
    }
    errors_.remove(name);
    ++depth_;
    for (const auto& step : CustomsControlNumber::steps(variant_, name)) {
        const QString target = QString::fromLatin1(step.target);
        const Value now = values_.value(target);
        const Value next = CustomsControlNumber::stepValue(step, values_[name], now);
        if (!(next == now))
            enter(target, next);
    }
    --depth_;
    return true;
}

} // namespace shipments
