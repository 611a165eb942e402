/*
 * Joins the horizontal line frame with ResizeModeSetting; it adds no state or behaviour itself.
 */
#pragma once
// The standard line.

#include "framework/controls/xlin.h"
#include "framework/core/ResizeModeSetting.h"

namespace framework {

class xlinstd : public xlin, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xlinstd(QWidget* parent = nullptr) : xlin(parent) {}
};

} // namespace framework
