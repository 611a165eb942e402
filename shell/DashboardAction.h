#pragma once
// The action of a navigator button or menu item, read from its `command`. The set
// is closed: "do form <name>" opens the form of that name without parameters;
// any other text binds nothing.

#include <QString>

namespace shell {

class DashboardAction {
public:
    enum class Kind { None, DoForm };

    DashboardAction() = default;

    // "do form zbpos_z": the three words separated by blanks, "do" and "form" in
    // any letter case. Anything else gives no action.
    static DashboardAction parse(const QString& command);
    static DashboardAction doForm(const QString& formName);

    Kind kind() const { return kind_; }
    bool isNone() const { return kind_ == Kind::None; }
    // The form name as written; formKey() is the lower-case name to look it up by.
    const QString& formName() const { return formName_; }
    QString formKey() const { return formName_.toLower(); }

    bool operator==(const DashboardAction& other) const = default;

private:
    Kind kind_ = Kind::None;
    QString formName_;
};

} // namespace shell
