#include "invoices/InvoiceFormSets.h"

namespace invoices {

void InvoiceFormSets::registerAll()
{
}

} // namespace invoices
