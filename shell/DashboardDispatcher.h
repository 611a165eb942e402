#pragma once
// Performs the action of a navigator button or menu item. Opening a form is the
// opener's work: it returns false when the system has no form of that name, and
// the outcome says so, for the caller to tell the clerk (noSuchFormMessage).

#include "shell/DashboardAction.h"

#include <QString>
#include <functional>

namespace shell {

class DashboardDispatcher {
public:
    enum class Outcome { NoAction, Opened, NoSuchForm };

    // Opens the form of that name (lower case) anew; false when there is none.
    using Opener = std::function<bool(const QString& formName)>;

    explicit DashboardDispatcher(Opener opener) : opener_(std::move(opener)) {}

    Outcome perform(const DashboardAction& action) const;
    Outcome perform(const QString& command) const { return perform(DashboardAction::parse(command)); }

    static QString noSuchFormMessage(const QString& formName);

private:
    Opener opener_;
};

} // namespace shell
