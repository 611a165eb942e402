#pragma once
// The resize mode of a standard control: its setter only stores the value.

#include "platform/value/Value.h"

namespace framework {

class ResizeModeSetting {
public:
    virtual ~ResizeModeSetting() = default;
    const platform::Value& resizemode() const { return resizemode_; }
    virtual void resizemode_assign(const platform::Value& vNewVal) { resizemode_ = vNewVal; }

private:
    platform::Value resizemode_{QString()};
};

} // namespace framework
