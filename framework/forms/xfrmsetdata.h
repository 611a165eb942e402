#pragma once
// The root browse/data form set: a private data session and the member forms,
// frmBrowse and frmData of class xfrmstd (business form sets add more). The form
// set owns its member forms; they are top-level windows (subwindows of the MDI
// area in the program) and go when the form set goes. A form set may work in the
// application's shared data session instead: it does not own it, the session stays
// when the form set goes, and its reference-counted opens are those of every other
// user of the session.

#include "platform/db/DataSession.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

namespace platform {
class Database;
}

namespace framework {

class xfrmstd;

class xfrmsetdata : public QObject {
    Q_OBJECT
public:
    // The data session opens on `db`, or on the context's database when null; it
    // applies the SET block with `data` current.
    explicit xfrmsetdata(platform::Database* db = nullptr, QObject* parent = nullptr);
    // Works in the context's shared data session (FrameworkContext::defaultSession),
    // to which the SET block is applied.
    struct SharedSession {};
    explicit xfrmsetdata(SharedSession, QObject* parent = nullptr);
    ~xfrmsetdata() override;

    // nullptr when there was no database.
    platform::DataSession* datasession() const { return session_ ? session_.get() : shared_; }
    // Whether the data session is the shared one.
    bool sharedsession() const { return shared_ != nullptr; }

    xfrmstd* frmBrowse() const;
    xfrmstd* frmData() const;
    // Every member form in the order added (frmBrowse, frmData, then the others).
    QList<xfrmstd*> forms() const;
    // The member form of that name (case ignored); nullptr when there is none.
    xfrmstd* form(const QString& name) const;

protected:
    // Creates the member forms; the default makes frmBrowse and frmData of class
    // xfrmstd. Business form sets create their own classes through addform.
    virtual void createforms();
    // Takes a member form: names it, ties it to this form set (linformset true).
    xfrmstd* addform(xfrmstd* form, const QString& name);
    // Makes the member forms once (createforms); true when there are any.
    bool ensureforms();
    // Deletes the member forms later (with their subwindows).
    void destroyforms();

private:
    std::unique_ptr<platform::DataSession> session_;
    platform::DataSession* shared_ = nullptr;
    QPointer<xfrmstd> frmBrowse_;
    QPointer<xfrmstd> frmData_;
    QList<QPointer<xfrmstd>> forms_;
    bool formsCreated_ = false;
};

} // namespace framework
