#pragma once
// The task button "Vrati rezultat": sends RETRESULT to its form, disabled while the task runs.

#include "framework/controls/xcmdstddisable.h"

namespace framework {

class xcmdstddisableretresult : public xcmdstddisable {
    Q_OBJECT
public:
    explicit xcmdstddisableretresult(QWidget* parent = nullptr) : xcmdstddisable(parent) { setText(QStringLiteral("Vrati rezultat")); }

protected:
    bool doaction() override { return sendtask(QStringLiteral("RETRESULT")); }
};

} // namespace framework
