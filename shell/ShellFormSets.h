#pragma once
// The shell's form sets in the form set registry: the administration and the
// print configuration code lists.

namespace shell {

class ShellFormSets {
public:
    static void registerAll();
};

} // namespace shell
