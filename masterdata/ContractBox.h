#pragma once
// The data-bound text box of the contract forms with a rule run once it has accepted
// a value (RuledBox): the rule fills what goes with the value.

#include "framework/binding/xtxtbase.h"
#include "masterdata/RuledBox.h"

namespace masterdata {

using ContractBox = RuledBox<framework::xtxtbase>;

} // namespace masterdata
