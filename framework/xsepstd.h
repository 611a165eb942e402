#pragma once
// The standard toolbar separator.

#include "framework/xsep.h"
#include "framework/ResizeModeSetting.h"

namespace framework {

class xsepstd : public xsep, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xsepstd(QWidget* parent = nullptr) : xsep(parent) {}
};

} // namespace framework
