/*
 * Climbs the parents at each click and passes EXIT to the nearest standard form, so the button
 * works inside nested containers; it answers with the form's result, or false when no such form is
 * found.
 */
#pragma once
// The button "Izlaz": sends EXIT to its form.

#include "framework/controls/xcmdstd.h"
#include "framework/forms/xfrmstd.h"

namespace framework {

class xcmdstdexit : public xcmdstd {
    Q_OBJECT
public:
    explicit xcmdstdexit(QWidget* parent = nullptr) : xcmdstd(parent)
    {
        setText(QStringLiteral("Izlaz"));
        setToolTip(QStringLiteral("Zatvori aktivnu Formu"));
    }

    bool onclick() override
    {
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* f = qobject_cast<xfrmstd*>(w))
                return f->exectask(QStringLiteral("EXIT"));
        return false;
    }
};

} // namespace framework
