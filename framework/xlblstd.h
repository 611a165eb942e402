#pragma once
// The standard label: caption "xlblstd".

#include "framework/xlbl.h"
#include "framework/ResizeModeSetting.h"

namespace framework {

class xlblstd : public xlbl, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xlblstd(QWidget* parent = nullptr) : xlbl(parent) { setText(QStringLiteral("xlblstd")); }
};

} // namespace framework
