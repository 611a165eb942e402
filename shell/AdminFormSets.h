#pragma once
// The administration code lists (users, settings profiles, branches) in the
// form set registry.

namespace shell {

class AdminFormSets {
public:
    // Registers "operateri", "profiles" and "poslovnice"; a second call replaces them.
    static void registerAll();
};

} // namespace shell
