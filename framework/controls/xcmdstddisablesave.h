#pragma once
// The task button "Spremi": sends SAVE to its form, disabled while the task runs.

#include "framework/controls/xcmdstddisable.h"

namespace framework {

class xcmdstddisablesave : public xcmdstddisable {
    Q_OBJECT
public:
    explicit xcmdstddisablesave(QWidget* parent = nullptr) : xcmdstddisable(parent)
    {
        setText(QStringLiteral("&Spremi"));
        setresizedefaults(QString(), QString());
    }

protected:
    bool doaction() override { return sendtask(QStringLiteral("SAVE")); }
};

} // namespace framework
