#pragma once
// A data-bound box with a rule run after it has accepted a value: the rule gets the
// lookup result set of the value (field names in the first row, values in the
// second; one empty column when the value was accepted without a pick) and may set
// other boxes of the form.

#include "framework/core/ValueArray.h"

#include <functional>

namespace masterdata {

template <class Box>
class RuledBox : public Box {
public:
    using Rule = std::function<void(framework::ValueArray& result)>;

    explicit RuledBox(QWidget* parent = nullptr) : Box(parent) {}
    explicit RuledBox(Rule rule, QWidget* parent = nullptr) : Box(parent), rule_(std::move(rule)) {}

    void setrule(Rule rule) { rule_ = std::move(rule); }

    bool updateruledobjects(framework::ValueArray& laData) override
    {
        if (rule_)
            rule_(laData);
        return true;
    }

private:
    Rule rule_;
};

} // namespace masterdata
