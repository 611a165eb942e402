#pragma once
// The tax rule that invoice items and calculation lines are taxed by.

#include "invoices/LocalTaxRule.h"

namespace invoices {

using local::ExemptionRow;
using local::TaxRule;

} // namespace invoices
