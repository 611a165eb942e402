#pragma once
// "Knjiga izdanih računa": the book of issued invoices of a period, narrowed by
// the ticked kinds of transport and, unless "sve poslovnice" is ticked, to this
// installation's invoices, in the cursor `knjizdfakt`, printed as "KNJIZDFAKT".

#include "interchange/registers/IssuedInvoicesBook.h"
#include "interchange/registers/RegisterWindow.h"

namespace interchange {

class IssuedInvoicesWindow : public RegisterWindow {
    Q_OBJECT
public:
    explicit IssuedInvoicesWindow(QWidget* parent = nullptr);

    framework::xchkstd* xchksveposl;
    framework::xchkstd* Xchkavio;
    framework::xchkstd* Xchksped;
    framework::xchkstd* Xchkbrod;

    // What the boxes ask for the period.
    IssuedInvoicesBook::Criteria criteria(const QDate& from, const QDate& to) const;

protected:
    bool createregister(platform::DataSession& session, QString* error) override;
    bool fillregister(platform::DataSession& session, const QDate& from, const QDate& to, QString* error) override;
};

} // namespace interchange
