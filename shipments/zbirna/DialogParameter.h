#pragma once
// The parameter object of the modal dialogs of the dialog library zbirna: the
// dialog reads its starting values from the answer object in retobj and writes its
// answer there, ok and the dialog's own fields; the caller acts only when ok is true.

#include "framework/core/PropertyBag.h"

namespace shipments {

class DialogParameter {
public:
    DialogParameter() { setok(false); }

    framework::PropertyBag retobj;

    bool ok() const;
    void setok(bool ok);
    // A field of the answer; the empty (null) value when it was never set.
    platform::Value answer(QStringView name) const;
    void setanswer(const QString& name, const platform::Value& value) { retobj.set(name, value); }

    // The answer of the status dialogs: statuscode as given, ok false.
    static DialogParameter status(const platform::Value& statuscode);
};

} // namespace shipments
