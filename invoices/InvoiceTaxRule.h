#pragma once
// The tax rule that invoice items and calculation lines are taxed by.

#include "invoices/LocalTaxRule.h"

namespace invoices {

using TaxRule = LocalTaxRule;

} // namespace invoices
