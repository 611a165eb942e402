#pragma once
// Tells whether the current user row has a password, never what it is: a fixed
// "********" when the field holds anything, "(nije postavljena)" when it is blank.

#include "framework/core/Refreshable.h"
#include "framework/controls/xlblstd.h"

namespace platform {
class DataSession;
}

namespace shell {

class PasswordStateLabel : public framework::xlblstd, public framework::Refreshable {
    Q_OBJECT
public:
    static constexpr const char* SetText = "********";
    static constexpr const char* NotSetText = "(nije postavljena)";

    PasswordStateLabel(platform::DataSession* session, const QString& alias, const QString& field,
                       QWidget* parent = nullptr);

    void refreshme() override;

private:
    platform::DataSession* session_;
    QString alias_;
    QString field_;
};

} // namespace shell
