/*
 * Joins the boxed frame with ResizeModeSetting; it adds no state or behaviour itself.
 */
#pragma once
// The standard shape.

#include "framework/controls/xshp.h"
#include "framework/core/ResizeModeSetting.h"

namespace framework {

class xshpstd : public xshp, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xshpstd(QWidget* parent = nullptr) : xshp(parent) {}
};

} // namespace framework
