#pragma once
// The standard list box: its item array aItems starts empty.

#include "framework/ResizeModeSetting.h"
#include "framework/ValueArray.h"
#include "framework/xlst.h"

namespace framework {

class xlststd : public xlst, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xlststd(QWidget* parent = nullptr) : xlst(parent) { emptyitems(); }

    ValueArray aItems;
    void emptyitems() { aItems.clear(); }
};

} // namespace framework
