#pragma once
// The standard toolbar button.

#include "framework/xtbrbutt.h"
#include "framework/ResizeModeSetting.h"

namespace framework {

class xtbrbuttstd : public xtbrbutt, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xtbrbuttstd(QWidget* parent = nullptr) : xtbrbutt(parent) {}
};

} // namespace framework
