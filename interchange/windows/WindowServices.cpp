/*
 * Hands the windows their file dialogs, progress and clock. Each getter prefers an object set from
 * outside and otherwise returns a static one of its own.
 */
#include "interchange/windows/WindowServices.h"

#include "interchange/SystemClock.h"
#include "interchange/windows/DialogProgress.h"
#include "interchange/windows/QtFileDialogs.h"

namespace interchange {

namespace {

// These pointers are not owned: whoever sets one must keep the object alive until it is replaced
// or set back to nullptr.
struct Given {
    FileDialogs* dialogs = nullptr;
    Progress* progress = nullptr;
    const Clock* clock = nullptr;
};

Given& given()
{
    // Being local, the static is made on first use, so a setter may be called before any getter.
    static Given g;
    return g;
}

} // namespace

FileDialogs& WindowServices::dialogs()
{
    static QtFileDialogs own;
    return given().dialogs ? *given().dialogs : own;
}

Progress& WindowServices::progress()
{
    static DialogProgress own;
    return given().progress ? *given().progress : own;
}

const Clock& WindowServices::clock()
{
    static const SystemClock own;
    return given().clock ? *given().clock : own;
}

void WindowServices::setDialogs(FileDialogs* dialogs)
{
    given().dialogs = dialogs;
}

void WindowServices::setProgress(Progress* progress)
{
    given().progress = progress;
}

void WindowServices::setClock(const Clock* clock)
{
    given().clock = clock;
}

} // namespace interchange
