#pragma once
// The standard label: caption "xlblstd".

#include "framework/controls/xlbl.h"
#include "framework/core/ResizeModeSetting.h"

namespace framework {

class xlblstd : public xlbl, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xlblstd(QWidget* parent = nullptr) : xlbl(parent) { setText(QStringLiteral("xlblstd")); }
};

} // namespace framework
