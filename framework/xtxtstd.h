#pragma once
// The standard text box: a plain box without lookup or edit-state signal.

#include "framework/xtxt.h"
#include "framework/ResizeModeSetting.h"

namespace framework {

class xtxtstd : public xtxt, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xtxtstd(QWidget* parent = nullptr) : xtxt(parent) {}
};

} // namespace framework
