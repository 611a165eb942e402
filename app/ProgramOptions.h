#pragma once
// How the program starts: the resources next to the executable (else the source
// tree's) and the form sets of every layer, registered in layer order.

#include "shell/Startup.h"

namespace app {

class ProgramOptions {
public:
    static shell::Startup::Options make();
};

} // namespace app
