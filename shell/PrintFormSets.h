#pragma once
// The print configuration code lists (print forms, layouts, per-workstation
// print settings, printers) in the form set registry.

namespace shell {

class PrintFormSets {
public:
    // Registers "obrasci", "obl_obr", "prn_path" and "printeri"; a second call replaces them.
    static void registerAll();
};

} // namespace shell
