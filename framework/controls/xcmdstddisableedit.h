#pragma once
// The task button "Izmjena": sends EDIT to its form; the button and the whole form
// are disabled while the task runs, and the task goes only when the form was
// enabled at the click.

#include "framework/controls/xcmdstddisable.h"
#include "framework/forms/xfrmstd.h"

#include <QPointer>

namespace framework {

class xcmdstddisableedit : public xcmdstddisable {
    Q_OBJECT
public:
    explicit xcmdstddisableedit(QWidget* parent = nullptr) : xcmdstddisable(parent)
    {
        setText(QStringLiteral("Izmjena"));
    }

protected:
    bool doaction() override
    {
        QPointer<xfrmstd> form(thisform());
        if (!form || !form->isEnabled())
            return false;
        form->setEnabled(false);
        const bool ok = form->exectask(QStringLiteral("EDIT"));
        if (form)
            form->setEnabled(true);
        return ok;
    }
};

} // namespace framework
