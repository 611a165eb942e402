/*
 * Connects the master-data form sets to the framework by name. Form sets with their own class go
 * into the form set registry, while code lists that need more than their description go into a
 * layer of CodeLists. Both receive functions that create a form set, so registering builds none.
 */
#include "masterdata/MasterDataFormSets.h"

#include "framework/forms/FormSetRegistry.h"
#include "framework/lookup/CodeLists.h"
#include "masterdata/MemoGridCodeList.h"
#include "masterdata/OslDavFormSet.h"
#include "masterdata/PartnerFormSet.h"
#include "masterdata/ProviderProcs.h"
#include "masterdata/SpedugoizlFormSet.h"
#include "masterdata/TeclistFormSet.h"
#include "masterdata/schobr.h"

using framework::CodeListDescriptor;

namespace masterdata {

void MasterDataFormSets::registerAll()
{
    ProviderProcs::registerReportFunctions();
    // Each call of the function makes a new form set, so two openings share no object.
    framework::FormSetRegistry::instance().add(QStringLiteral("teclist"), [] { return new TeclistFormSet; });
    framework::FormSetRegistry::instance().add(QStringLiteral("sch_obr"), [] { return new schobr; });
    framework::FormSetRegistry::instance().add(QStringLiteral("spedugoizl"), [] { return new SpedugoizlFormSet; });

    // the code lists: partners and addresses with their rules, services and
    // exemptions with their memo grids, the others as they are described
    const auto partner = [](const CodeListDescriptor& d) { return new PartnerFormSet(d); };
    // The keys are form names. Partners and addresses share one maker, and the descriptor passed
    // to it tells the two lists apart.
    framework::CodeLists::registerLayer(
        QStringLiteral("masterdata"),
        {{QStringLiteral("imenik"), partner},
         {QStringLiteral("dostadr"), partner},
         {QStringLiteral("usluge"), [](const CodeListDescriptor& d) { return new MemoGridCodeList(d); }},
         {QStringLiteral("osl_dav"), [](const CodeListDescriptor& d) { return new OslDavFormSet(d); }}});
}

} // namespace masterdata
