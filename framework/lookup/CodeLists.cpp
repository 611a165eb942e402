/*
 * Registers a form set factory for each descriptor, a list's own factory taking precedence over
 * the plain CodeListFormSet; own must be keyed as FormSetRegistry::key spells the form name.
 */
#include "framework/lookup/CodeLists.h"

#include "framework/forms/FormSetRegistry.h"
#include "framework/lookup/CodeListFormSet.h"

namespace framework {

int CodeLists::registerAll(const QList<CodeListDescriptor>& descriptors, const QHash<QString, Factory>& own)
{
    FormSetRegistry& reg = FormSetRegistry::instance();
    int n = 0;
    for (const CodeListDescriptor& d : descriptors) {
        const Factory special = own.value(FormSetRegistry::key(d.form));
        // The descriptor is captured by value, so the factory does not depend on the list passed
        // in.
        const bool added = special ? reg.add(d.form, [special, d] { return special(d); })
                                   : reg.add(d.form, [d] { return new CodeListFormSet(d); });
        n += added ? 1 : 0;
    }
    return n;
}

int CodeLists::registerLayer(const QString& layer, const QHash<QString, Factory>& own, QString* error)
{
    return registerAll(CodeListDescriptor::loadFolder(folder(layer), error), own);
}

} // namespace framework
