#pragma once
// The standard option group.

#include "framework/xopg.h"
#include "framework/ResizeModeSetting.h"

namespace framework {

class xopgstd : public xopg, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xopgstd(QWidget* parent = nullptr) : xopg(parent) {}
};

} // namespace framework
