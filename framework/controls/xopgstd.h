#pragma once
// The standard option group.

#include "framework/controls/xopg.h"
#include "framework/core/ResizeModeSetting.h"

namespace framework {

class xopgstd : public xopg, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xopgstd(QWidget* parent = nullptr) : xopg(parent) {}
};

} // namespace framework
