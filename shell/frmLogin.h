#pragma once
// The login dialog: asks for a login name and a password and checks them against
// `operateri` (LoginCheck). On success it fills the user's identity into the
// application object and finds the user's settings profile, the first row of
// `profiles` in table order whose owner is the user. Three failed attempts or
// Cancel close it without a user. It works in a data session of its own and
// tells its messages to the sink.

#include "framework/messages/MessageSink.h"
#include "platform/db/DataSession.h"

#include <QDialog>
#include <functional>
#include <memory>

class QImage;
class QLabel;

namespace framework {
class app;
class xcmdstd;
class xlblstd;
class xtxtstd;
}

namespace shell {

class frmLogin : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* Caption = "Logirajte se u aplikaciju";
    static constexpr const char* WrongTitle = "pogresna sifra";
    static constexpr const char* WrongMessage = "pogresna sifra, probajte ponovo";
    static constexpr const char* FarewellTitle = "previse bezuspjesnih pokusaja";
    static constexpr const char* FarewellMessage = "Ocito se ne sjecate sifre. Dovidenja!";

    // imageFolder holds hand.jpg (no picture when it is missing); messages go to the
    // sink (the current one when null).
    frmLogin(framework::app& oapp, platform::Database& db, const QString& imageFolder = QString(),
             framework::MessageSink* sink = nullptr, QWidget* parent = nullptr);
    // The dialog's controls alone, without its picture: its tables are opened by
    // open(), so that it can be made while the database is being opened.
    frmLogin(framework::app& oapp, framework::MessageSink* sink, QWidget* parent = nullptr);
    ~frmLogin() override;   // closes the two tables

    // hand.jpg of the folder (the working folder when empty); null when missing.
    static QImage picture(const QString& imageFolder);
    void setPicture(const QImage& picture);
    // Opens operateri and profiles in the dialog's own data session.
    bool open(platform::Database& db);
    // Asked before what is typed is checked: false leaves it unchecked (the one who
    // answers may have closed the dialog).
    void setReadyCheck(std::function<bool()> check) { readyCheck_ = std::move(check); }
    // Whether operateri and profiles are open; the dialog cannot work without them.
    bool isOpen() const { return open_; }
    QString openError() const { return openError_; }

    QString cUserName;
    int nAttempts = 0;
    int nMaxAttempts = 3;

    framework::xtxtstd* txtUserName() const { return txtUserName_; }
    framework::xtxtstd* txtPassWord() const { return txtPassWord_; }
    framework::xcmdstd* cmdOK() const { return cmdOK_; }
    framework::xcmdstd* cmdCancel() const { return cmdCancel_; }
    // Whether the picture was found.
    bool hasImage() const;

    // Every name is accepted; it is checked together with the password.
    bool validateusername() const { return true; }
    // The check of the typed name and password (see the class comment); a failure
    // clears the password box and counts an attempt.
    bool validatepassword();

public Q_SLOTS:
    void reject() override;

private:
    void ok();
    void fillIdentity(platform::Cursor& user);
    QString findProfile(const QString& operId);

    framework::app& oapp_;
    framework::MessageSink* sink_;
    std::function<bool()> readyCheck_;
    std::unique_ptr<platform::DataSession> session_;
    bool open_ = false;
    QString openError_;
    QLabel* Image1_ = nullptr;
    framework::xlblstd* lblUserName_ = nullptr;
    framework::xlblstd* lblPassWord_ = nullptr;
    framework::xtxtstd* txtUserName_ = nullptr;
    framework::xtxtstd* txtPassWord_ = nullptr;
    framework::xcmdstd* cmdOK_ = nullptr;
    framework::xcmdstd* cmdCancel_ = nullptr;
};

} // namespace shell
