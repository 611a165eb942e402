#pragma once
// The dialog that creates the first user of an empty `operateri`: id, login name,
// first name, surname and the password typed twice. The row keeps the password
// only as its hash (PasswordHash). It refuses to write when the table is no longer
// empty, so it can never add a user beside existing ones.

#include "framework/messages/MessageSink.h"
#include "platform/db/DataSession.h"

#include <QDialog>

class QLineEdit;

namespace framework {
class xcmdstd;
}

namespace shell {

class FirstUserDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* Caption = "Upis prvog korisnika programa";
    static constexpr const char* MessageTitle = "Prvi korisnik";

    // Whether the table has no user (also false when it cannot be read, with the
    // engine's message in *error).
    static bool needed(platform::Database& db, QString* error = nullptr);

    // Messages go to the sink (the current one when null).
    explicit FirstUserDialog(platform::Database& db, framework::MessageSink* sink = nullptr,
                             QWidget* parent = nullptr);

    QLineEdit* txtOperId() const { return txtOperId_; }
    QLineEdit* txtLoginName() const { return txtLoginName_; }
    QLineEdit* txtIme() const { return txtIme_; }
    QLineEdit* txtPrezime() const { return txtPrezime_; }
    QLineEdit* txtPassWord() const { return txtPassWord_; }
    QLineEdit* txtPassWord2() const { return txtPassWord2_; }
    framework::xcmdstd* cmdOK() const { return cmdOK_; }
    framework::xcmdstd* cmdCancel() const { return cmdCancel_; }

    // What is wrong with the typed values, "" when they can be written.
    QString problem() const;
    // Checks the values and writes the row; a refusal is told to the sink.
    bool save();

private:
    QLineEdit* addBox(const QString& name, const QString& label, int row);
    int width(const char* field) const;

    platform::DataSession session_;
    framework::MessageSink* sink_;
    QLineEdit* txtOperId_ = nullptr;
    QLineEdit* txtLoginName_ = nullptr;
    QLineEdit* txtIme_ = nullptr;
    QLineEdit* txtPrezime_ = nullptr;
    QLineEdit* txtPassWord_ = nullptr;
    QLineEdit* txtPassWord2_ = nullptr;
    framework::xcmdstd* cmdOK_ = nullptr;
    framework::xcmdstd* cmdCancel_ = nullptr;
};

} // namespace shell
