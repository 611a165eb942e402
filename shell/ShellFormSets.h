#pragma once
// The shell's form sets in the form set registry: the code lists of users,
// settings profiles and branches and of the print configuration
// (data/codelists/shell).

namespace shell {

class ShellFormSets {
public:
    static void registerAll();
};

} // namespace shell
