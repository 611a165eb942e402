#pragma once
// The form sets of the export to accounting, the internal packet and the registers in the form set registry.

namespace interchange {

class InterchangeFormSets {
public:
    static void registerAll();
};

} // namespace interchange
