#pragma once
// The task button "Vrati": sends REVERT to its form, disabled while the task runs.

#include "framework/controls/xcmdstddisable.h"

namespace framework {

class xcmdstddisableundo : public xcmdstddisable {
    Q_OBJECT
public:
    explicit xcmdstddisableundo(QWidget* parent = nullptr) : xcmdstddisable(parent) { setText(QStringLiteral("&Vrati")); }

protected:
    bool doaction() override { return sendtask(QStringLiteral("REVERT")); }
};

} // namespace framework
