#pragma once
// A command button that is disabled while its action runs, so that a second click
// cannot start the action twice. The action is the instance's own (doaction, or one
// given with setaction); the task buttons send a task to the form they are on.

#include "framework/controls/xcmdstd.h"

#include <functional>

namespace framework {

class xfrmstd;

class xcmdstddisable : public xcmdstd {
    Q_OBJECT
public:
    explicit xcmdstddisable(QWidget* parent = nullptr);

    // Disables the button, runs the action, enables the button again.
    bool onclick() override;
    void setaction(std::function<bool()> action) { action_ = std::move(action); }

    // The standard form the button is placed on; nullptr when none.
    xfrmstd* thisform() const;
    // Sends the task to that form; its answer, false without a form.
    bool sendtask(const QString& task);

protected:
    virtual bool doaction() { return action_ ? action_() : true; }

private:
    std::function<bool()> action_;
};

} // namespace framework
