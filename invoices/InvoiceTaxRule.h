#pragma once
// The tax rule that invoice items and calculation lines are taxed by.

#include "masterdata/TaxRule.h"

namespace invoices {

using masterdata::ExemptionRow;
using masterdata::TaxRule;

} // namespace invoices
