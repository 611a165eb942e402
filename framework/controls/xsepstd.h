#pragma once
// The standard toolbar separator.

#include "framework/controls/xsep.h"
#include "framework/core/ResizeModeSetting.h"

namespace framework {

class xsepstd : public xsep, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xsepstd(QWidget* parent = nullptr) : xsep(parent) {}
};

} // namespace framework
