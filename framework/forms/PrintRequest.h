#pragma once
// The print task of a form or form set: the print-form list it hands on and the
// opening of the print manager with the print request, the 20-row parameter array
// naming the caller, the start mode "VISIBLE", the link mode "Print" and the list.

#include "framework/core/CtrlArray.h"

#include <QPointer>

namespace platform {
class DataSession;
}

namespace framework {

class PrintRequest {
public:
    enum class Outcome {
        Shown,      // the print manager in the slot was shown again
        Opened,     // a print manager opened and registered itself in the slot
        Refused,    // none could be opened, or it did not register: nothing stays open
        CallerGone  // the caller went while the print manager opened
    };

    // The list given when it is not blank, else "DEFAULT".
    static QString list(const QString& tcObrasci);
    static CtrlArray make(QObject* caller, const QString& list);
    // Shows the print manager held in `slot` again, or opens one in `session` with
    // the request of `caller`; a missing print manager is told to the clerk.
    static Outcome open(QObject* caller, QPointer<QObject>& slot, platform::DataSession* session, const QString& list);
};

} // namespace framework
