#pragma once
// The standard edit box (memo fields).

#include "framework/xedt.h"
#include "framework/ResizeModeSetting.h"

namespace framework {

class xedtstd : public xedt, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xedtstd(QWidget* parent = nullptr) : xedt(parent) {}
};

} // namespace framework
