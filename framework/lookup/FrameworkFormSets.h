#pragma once
// What the framework itself puts at the program's disposal at start-up: the search
// popup that every browse form's SEARCH opens.

namespace framework {

class FrameworkFormSets {
public:
    // Installs the search popup; a second call changes nothing.
    static void registerAll();
};

} // namespace framework
