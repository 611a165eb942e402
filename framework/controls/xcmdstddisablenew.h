#pragma once
// The task button "Novi": sends NEW to its form, disabled while the task runs.

#include "framework/controls/xcmdstddisable.h"

namespace framework {

class xcmdstddisablenew : public xcmdstddisable {
    Q_OBJECT
public:
    explicit xcmdstddisablenew(QWidget* parent = nullptr) : xcmdstddisable(parent) { setText(QStringLiteral("Novi")); }

protected:
    bool doaction() override { return sendtask(QStringLiteral("NEW")); }
};

} // namespace framework
