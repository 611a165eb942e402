#pragma once
// The form sets of partners, code lists, services, taxes, rates, schemes and contracts in the form set registry.

namespace masterdata {

class MasterDataFormSets {
public:
    static void registerAll();
};

} // namespace masterdata
