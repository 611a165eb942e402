#pragma once
// The standard text box: a plain box without lookup or edit-state signal.

#include "framework/controls/xtxt.h"
#include "framework/core/ResizeModeSetting.h"

#include <QFocusEvent>

namespace framework {

class xtxtstd : public xtxt, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xtxtstd(QWidget* parent = nullptr) : xtxt(parent) {}

    bool selectonentry = true;   // off: entering the box by Tab leaves its text unselected

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        xtxt::focusInEvent(event);
        if (!selectonentry)
            deselect();
    }
};

} // namespace framework
