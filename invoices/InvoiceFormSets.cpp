#include "invoices/InvoiceFormSets.h"

#include "framework/forms/FormSetRegistry.h"
#include "invoices/InvoiceFormSet.h"
#include "invoices/InvoiceVariant.h"

namespace invoices {

void InvoiceFormSets::registerAll()
{
    for (const InvoiceVariant& v : InvoiceVariant::variants())
        framework::FormSetRegistry::instance().add(v.form, [&v] { return new InvoiceFormSet(v); });
}

} // namespace invoices
