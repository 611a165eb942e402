/*
 * Turns the current row of an alias into a two-row array and passes a picker's result to the
 * object that asked for it. The hand-over checks that the caller takes results, fills the array,
 * stores the count before the result is processed, and only then closes or hides the picker. The
 * picker's own actions come in as callbacks, so the order is the same for every form set using it.
 */
#include "framework/forms/LookupResult.h"

#include "framework/core/HookCall.h"
#include "framework/core/LookupCaller.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"
#include "platform/db/DataSession.h"

using namespace platform;

namespace framework {

// Names go in row 0 and values in row 1, both counted from 0. The prefixes are matched as written,
// so "fld:" is not recognised. "FLD: code " gives the name "code".
int LookupResult::getdata(const DataSession* session, const QString& alias, const QString& retmode,
                          ValueArray& laData)
{
    const Cursor* c = session ? session->cursor(alias.trimmed()) : nullptr;
    if (!c)
        return 0;
    if (retmode.left(4) == u"FLD:") {
        const QString name = retmode.mid(4).trimmed();
        laData.reset(2, 1);
        laData.set(0, 0, Value(name));
        // A name the cursor does not have yields an empty Value instead of a read from the cursor.
        laData.set(1, 0, c->def().fieldIndex(name) >= 0 ? c->value(name) : Value());
        return 0;
    }
    if (retmode == u"RC") {
        const int n = int(c->def().fields.size());
        laData.reset(2, n);
        for (int i = 0; i < n; ++i) {
            laData.set(0, i, Value(c->def().fields[i].name.toUpper()));
            laData.set(1, i, c->value(i));
        }
        return 1;
    }
    return 0;
}

void LookupResult::returnresult(QObject* caller, const QString& afterretresmode, const Picker& picker)
{
    if (!caller)
        return;
    auto* lc = dynamic_cast<LookupCaller*>(caller);
    if (!lc || !lc->lCanProcLookUp()) {
        FrameworkContext::instance().sink()->messageBox(QStringLiteral("Nema vraćanja rezultata"));
        return;
    }
    // A 1 by 2 array of false is what the caller receives when the picker's getdata leaves the
    // array untouched.
    ValueArray result(1, 2);
    result.set(0, 0, Value(false));
    result.set(0, 1, Value(false));
    const int n = picker.getdata(result);
    const QPointer<QObject> self = picker.self;
    const auto hand = [&] {
        lc->setnLookUpRetCnt(n);
        lc->proclookup(result);
    };
    if (picker.guard)
        picker.guard(hand);
    else
        HookCall::run(hand);
    // The caller's code has run by now and may have ended the form set, so its callbacks are used
    // only if it is still there and not released.
    if (!self || picker.released())
        return;
    QPointer<QWidget> back(qobject_cast<QWidget*>(caller));
    const QString m = afterretresmode.trimmed().toUpper();
    if (m.startsWith(u"EXIT"))
        picker.release();
    else if (m.startsWith(u"HIDE"))
        picker.hide();
    else
        return;
    // The clerk is back in the box that asked, on its form in front.
    if (!back)
        return;
    // Only the nearest form is considered. Calling setvisible(true) on a form already visible
    // brings it to the front; a hidden one stays hidden.
    for (QWidget* w = back->parentWidget(); w; w = w->parentWidget())
        if (auto* f = qobject_cast<xfrmstd*>(w)) {
            if (f->visible() && !f->isreleased())
                f->setvisible(true);
            break;
        }
    if (back->isVisible())
        back->setFocus(Qt::OtherFocusReason);
}

} // namespace framework
