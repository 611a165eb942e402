#pragma once
// CUPS, loaded when printers are first asked about, not with the program: the
// library and the many it needs would cost every start for lists seldom shown.
// Without the library (or with one lacking a function) every pointer is null.

#include <cups/cups.h>

namespace platform {

class CupsLibrary {
public:
    static const CupsLibrary& get();
    explicit operator bool() const { return getDests != nullptr; }

    decltype(&cupsGetDests2) getDests = nullptr;
    decltype(&cupsGetDest) getDest = nullptr;
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsCopyDestInfo) copyDestInfo = nullptr;
    decltype(&cupsFreeDestInfo) freeDestInfo = nullptr;
    decltype(&cupsFindDestSupported) findDestSupported = nullptr;
    decltype(&cupsFindDestDefault) findDestDefault = nullptr;
    decltype(&cupsLocalizeDestValue) localizeDestValue = nullptr;
    decltype(&ippGetCount) count = nullptr;
    decltype(&ippGetString) string = nullptr;
    decltype(&ippGetValueTag) valueTag = nullptr;
    decltype(&ippGetRange) range = nullptr;
    decltype(&ippGetInteger) integer = nullptr;
};

} // namespace platform
