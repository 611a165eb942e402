#pragma once
// The standard container.

#include "framework/controls/xcnt.h"
#include "framework/core/ResizeModeSetting.h"

#include <QApplication>

namespace framework {

class xcntstd : public xcnt, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xcntstd(QWidget* parent = nullptr) : xcnt(parent) {}

    // The focused control inside this object; nullptr when none has the focus.
    QWidget* getactivecontrol() const
    {
        QWidget* f = QApplication::focusWidget();
        return f && f != this && isAncestorOf(f) ? f : nullptr;
    }
};

} // namespace framework
