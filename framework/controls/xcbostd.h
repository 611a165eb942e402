#pragma once
// The standard combo box: the whole text is selected on entry; its item array
// aItems (a display text per item, the stored code in the second column) starts
// empty and is filled by the form that places it.

#include "framework/core/ResizeModeSetting.h"
#include "framework/core/ValueArray.h"
#include "framework/controls/xcbo.h"

#include <QLineEdit>

namespace framework {

class xcbostd : public xcbo, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xcbostd(QWidget* parent = nullptr) : xcbo(parent) { emptyitems(); }

    ValueArray aItems;
    void emptyitems() { aItems.clear(); }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        xcbo::focusInEvent(event);
        if (lineEdit())
            lineEdit()->selectAll();
    }
};

} // namespace framework
