/*
 * A line control that adds the resize mode setting to xlin and nothing more.
 */
#pragma once
// The standard line.

#include "framework/xlin.h"
#include "framework/ResizeModeSetting.h"

namespace framework {

class xlinstd : public xlin, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xlinstd(QWidget* parent = nullptr) : xlin(parent) {}
};

} // namespace framework
