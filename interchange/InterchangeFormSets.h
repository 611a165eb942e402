#pragma once
// The windows of the export to accounting and the import of the internal packet, and the register form sets, in the form set registry.

namespace interchange {

class InterchangeFormSets {
public:
    static void registerAll();
};

} // namespace interchange
