/*
 * Loads the CUPS shared library at run time and hands out one constant table of its functions,
 * looked up by name and shared by all callers, who test it as a bool before calling through it.
 */
#include "platform/report/CupsLibrary.h"

#include <QLibrary>

namespace platform {

const CupsLibrary& CupsLibrary::get()
{
    // Runs once: a failed load is remembered too and not tried again.
    static const CupsLibrary c = [] {
        CupsLibrary out;
        // The QLibrary object ends with this block, but its destructor does not unload the
        // library, so the pointers stay valid.
        QLibrary lib(QStringLiteral("cups"), 2);
        if (!lib.load())
            return out;
        bool all = true;
        auto resolve = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(lib.resolve(name));
            all = all && fn;
        };
        resolve(out.getDests, "cupsGetDests2");
        resolve(out.getDest, "cupsGetDest");
        resolve(out.getNamedDest, "cupsGetNamedDest");
        resolve(out.getOption, "cupsGetOption");
        resolve(out.freeDests, "cupsFreeDests");
        resolve(out.copyDestInfo, "cupsCopyDestInfo");
        resolve(out.freeDestInfo, "cupsFreeDestInfo");
        resolve(out.findDestSupported, "cupsFindDestSupported");
        resolve(out.findDestDefault, "cupsFindDestDefault");
        resolve(out.localizeDestValue, "cupsLocalizeDestValue");
        resolve(out.count, "ippGetCount");
        resolve(out.string, "ippGetString");
        resolve(out.valueTag, "ippGetValueTag");
        resolve(out.range, "ippGetRange");
        resolve(out.integer, "ippGetInteger");
        // operator bool looks at getDests alone, so one missing function has to empty the whole
        // table.
        return all ? out : CupsLibrary();
    }();
    return c;
}

} // namespace platform
