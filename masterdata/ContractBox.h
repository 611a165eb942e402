#pragma once
// A data-bound text box of the contract forms with a rule run once it has accepted
// a value: the rule gets the lookup result set of the value (field names in the
// first row, values in the second; one empty column when no lookup row came with
// it) and fills what goes with the value.

#include "framework/binding/xtxtbase.h"

#include <functional>

namespace masterdata {

class ContractBox : public framework::xtxtbase {
    Q_OBJECT
public:
    using Rule = std::function<void(framework::ValueArray& result)>;

    explicit ContractBox(Rule rule, QWidget* parent = nullptr) : xtxtbase(parent), rule_(std::move(rule)) {}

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
