#pragma once
// The code list of users, "Korisnici aplikacije". The password hash `sifra` is
// never shown or handed on: the grid has no column of it, the data form only
// tells whether a password is set, and lookup results leave it out. The login
// name and a new password are set through SetLoginDialog.

#include "framework/lookup/CodeListFormSet.h"

#include <QPointer>

namespace shell {

class SetLoginDialog;

class OperateriFormSet : public framework::CodeListFormSet {
    Q_OBJECT
public:
    explicit OperateriFormSet(framework::CodeListDescriptor descriptor, platform::Database* db = nullptr,
                              QObject* parent = nullptr);
    ~OperateriFormSet() override;

    // Opens the dialog for the current row (brings an open one forward).
    SetLoginDialog* opensetlogin();
    SetLoginDialog* setlogindialog() const;

    int getdata(const platform::Value& lcScope, framework::ValueArray& laData) override;

protected:
    void createforms() override;
    QStringList hiddenfields() const override;
    QWidget* makeboxwidget(const Box& box, QWidget* parent) override;

private:
    QPointer<SetLoginDialog> setLogin_;
};

} // namespace shell
