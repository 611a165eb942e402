#pragma once
// The form sets of invoices, credit notes, delivery notes, transport orders and calculation sheets in the form set registry.

namespace invoices {

class InvoiceFormSets {
public:
    static void registerAll();
};

} // namespace invoices
