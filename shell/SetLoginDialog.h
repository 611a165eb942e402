#pragma once
// Sets the login name and a new password of the current row of the user table:
// the name must be given, fit the field and belong to no other user; the new
// password is typed twice. Only its hash (PasswordHash) is written. A refused or
// failed save keeps the dialog open with what was typed.

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace platform {
class DataSession;
}

namespace shell {

class SetLoginDialog : public QDialog {
    Q_OBJECT
public:
    // `alias` is the user table open in `session`; the dialog works on its current row.
    SetLoginDialog(platform::DataSession& session, const QString& alias, QWidget* parent = nullptr);

    QLineEdit* loginEdit() const { return txtLoginName_; }
    QLineEdit* passwordEdit() const { return txtPassword_; }
    QLineEdit* repeatEdit() const { return txtPassword2_; }
    QPushButton* okButton() const { return cmdOK_; }
    QPushButton* cancelButton() const { return cmdCancel_; }

    // Checks and writes; true when the row was written (the dialog then closes).
    bool save();

    // Why the current row of the user table cannot get a login name and password
    // now (no row, or edits not yet saved); "" when it can.
    static QString rowrefusal(platform::DataSession& session, const QString& alias);
    // The dialog's message box with its caption.
    static void tell(const QString& text);

private:
    // The refusal of what was typed, "" when it may be written.
    QString refusal(const QString& login, const QString& password) const;
    // Whether another row holds the name; nullopt when the table cannot be read.
    std::optional<bool> loginTaken(const QString& login) const;
    void refuse(const QString& text) const;

    platform::DataSession& session_;
    QString alias_;
    QLineEdit* txtLoginName_;
    QLineEdit* txtPassword_;
    QLineEdit* txtPassword2_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
};

} // namespace shell
