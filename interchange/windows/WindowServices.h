#pragma once
// What the export and import windows ask of the world: the file dialogs, the
// progress of a long run and today's date. The program's own unless a test gives
// its fakes.

#include "interchange/Clock.h"
#include "interchange/FileDialogs.h"
#include "interchange/Progress.h"

namespace interchange {

class WindowServices {
public:
    static FileDialogs& dialogs();
    static Progress& progress();
    static const Clock& clock();

    // nullptr puts the program's own back.
    static void setDialogs(FileDialogs* dialogs);
    static void setProgress(Progress* progress);
    static void setClock(const Clock* clock);
};

} // namespace interchange
