/*
 * Hands the form set registry one factory per invoice variant and two more under fixed form names;
 * no form set is built here.
 */
#include "invoices/InvoiceFormSets.h"

#include "framework/forms/FormSetRegistry.h"
#include "invoices/CalculationSheetFormSet.h"
#include "invoices/InvoiceFormSet.h"
#include "invoices/TransportOrderFormSet.h"
#include "invoices/InvoiceVariant.h"

namespace invoices {

void InvoiceFormSets::registerAll()
{
    // Each factory keeps a reference to its variant, so the variants must outlive the registry's
    // use of them.
    for (const InvoiceVariant& v : InvoiceVariant::variants())
        framework::FormSetRegistry::instance().add(v.form, [&v] { return new InvoiceFormSet(v); });
    framework::FormSetRegistry::instance().add(QStringLiteral("obracun"), [] { return new CalculationSheetFormSet; });
    framework::FormSetRegistry::instance().add(QStringLiteral("nalprev"), [] { return new TransportOrderFormSet; });
}

} // namespace invoices
