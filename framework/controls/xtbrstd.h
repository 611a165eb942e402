#pragma once
// The standard toolbar, base of the navigation toolbar: caption "xtbrstd".

#include "framework/controls/xtbr.h"
#include "framework/core/ResizeModeSetting.h"

#include <QApplication>

namespace framework {

class xtbrstd : public xtbr, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xtbrstd(QWidget* parent = nullptr) : xtbr(parent) { setWindowTitle(QStringLiteral("xtbrstd")); }

    // The focused control inside this object; nullptr when none has the focus.
    QWidget* getactivecontrol() const
    {
        QWidget* f = QApplication::focusWidget();
        return f && f != this && isAncestorOf(f) ? f : nullptr;
    }
};

} // namespace framework
