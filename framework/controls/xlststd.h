#pragma once
// The standard list box: its item array aItems starts empty.

#include "framework/core/ResizeModeSetting.h"
#include "framework/core/ValueArray.h"
#include "framework/controls/xlst.h"

namespace framework {

class xlststd : public xlst, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xlststd(QWidget* parent = nullptr) : xlst(parent) { emptyitems(); }

    ValueArray aItems;
    void emptyitems() { aItems.clear(); }
};

} // namespace framework
