#pragma once
// The numeric box: its thousands separators show while it is not being edited and
// are gone while the clerk types (the mask without its "," while it has the focus).

#include "framework/binding/xtxtbase.h"

namespace framework {

class xtxtnum : public xtxtbase {
    Q_OBJECT
public:
    explicit xtxtnum(QWidget* parent = nullptr) : xtxtbase(parent) {}

    QString cOldInputMask;   // the mask in force before the box took the focus

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace framework
