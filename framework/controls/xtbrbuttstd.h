/*
 * Joins the tool button with ResizeModeSetting; the caption "X" stays until a user of the class
 * changes it.
 */
#pragma once
// The standard toolbar button.

#include "framework/controls/xtbrbutt.h"
#include "framework/core/ResizeModeSetting.h"

namespace framework {

class xtbrbuttstd : public xtbrbutt, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xtbrbuttstd(QWidget* parent = nullptr) : xtbrbutt(parent) {}
};

} // namespace framework
