#pragma once
// The picker's half of the lookup protocol, shared by the form sets: the lookup
// result set of the current row of an alias by `retmode`, and its hand-over to the
// caller that opened the form set, after which the form set goes, hides or stays
// by `afterretresmode`.

#include "framework/core/ValueArray.h"

#include <QPointer>
#include <functional>

namespace platform {
class DataSession;
}

namespace framework {

class LookupResult {
public:
    // "RC": every field of the alias under its upper-case name, 1; "FLD:" and a field
    // name: that field under the name as written, 0; anything else leaves `laData` as
    // it was, 0. An alias that is not open leaves it too.
    static int getdata(const platform::DataSession* session, const QString& alias, const QString& retmode,
                       ValueArray& laData);

    // What the form set does for the hand-over.
    struct Picker {
        QPointer<QObject> self;                     // the form set; gone: nothing more is done
        std::function<int(ValueArray&)> getdata;     // fills the result, gives the count marker
        std::function<void()> release;
        std::function<void()> hide;
        std::function<bool()> released;
        // Runs the caller's taking of the result; an error in it is the form set's to handle.
        std::function<void(const std::function<void()>&)> guard;
    };
    // A caller that takes results gets the count and the result; one that does not is
    // told "Nema vraćanja rezultata" and the form set stays. Without a caller nothing
    // happens. After "EXIT" or "HIDE" the clerk is back in the box that asked.
    static void returnresult(QObject* caller, const QString& afterretresmode, const Picker& picker);
};

} // namespace framework
