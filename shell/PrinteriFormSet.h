#pragma once
// The printers installed on the workstation, listed in a cursor built when the
// form set opens: to look at, or to pick a printer name from as a lookup. Its data
// form's boxes are bound to no field; nothing entered in it is stored.

#include "framework/lookup/CodeListFormSet.h"

namespace shell {

class PrinteriFormSet : public framework::CodeListFormSet {
    Q_OBJECT
public:
    explicit PrinteriFormSet(framework::CodeListDescriptor descriptor, platform::Database* db = nullptr,
                             QObject* parent = nullptr);

    static constexpr int NameWidth = 128;
    static constexpr int PortWidth = 40;

protected:
    // Creates the cursor, fills it with the installed printers and goes to the first.
    bool load() override;
    void unload() override;
};

} // namespace shell
