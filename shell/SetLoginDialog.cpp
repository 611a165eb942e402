/*
 * Builds the dialog and saves in one chain: save trims the typed text, asks refusal for a reason
 * against it, hashes the password, writes both fields to the current row and closes the dialog.
 * refusal starts with rowrefusal, which is static so that it can also be asked without a dialog.
 * The cursor is looked up by alias at each step and not kept. The session is held by reference and
 * must outlive the dialog.
 */
#include "shell/SetLoginDialog.h"

#include "framework/forms/FrameworkContext.h"
#include "framework/messages/MessageSink.h"
#include "framework/procs/TextUtil.h"
#include "platform/db/Cursor.h"
#include "platform/db/DataSession.h"
#include "shell/PasswordEcho.h"
#include "shell/PasswordHash.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace shell {

namespace {

// The text has letters outside ASCII, so it is turned into a QString with fromUtf8 where it is
// used.
const char* Title = "Prijava i šifra";

} // namespace

SetLoginDialog::SetLoginDialog(platform::DataSession& session, const QString& alias, QWidget* parent)
    : QDialog(parent), session_(session), alias_(alias)
{
    setWindowTitle(QString::fromUtf8(Title));
    setModal(true);
    txtLoginName_ = new QLineEdit(this);
    txtPassword_ = new QLineEdit(this);
    txtPassword2_ = new QLineEdit(this);
    PasswordEcho::apply(txtPassword_);
    PasswordEcho::apply(txtPassword2_);
    cmdOK_ = new QPushButton(QStringLiteral("U redu"), this);
    cmdCancel_ = new QPushButton(QStringLiteral("Odustani"), this);
    // Enter in an edit box presses this button and so starts a save.
    cmdOK_->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ime za prijavu :"), txtLoginName_);
    form->addRow(QStringLiteral("Nova šifra :"), txtPassword_);
    form->addRow(QStringLiteral("Ponovite šifru :"), txtPassword2_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // The button calls save and not accept, because a refused save must leave the dialog open.
    connect(cmdOK_, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    // Without a current row the name stays empty here; save then refuses through rowrefusal.
    if (platform::Cursor* c = session_.cursor(alias_); c && !c->eof())
        txtLoginName_->setText(c->value(u"loginname").text().trimmed());
}

bool SetLoginDialog::save()
{
    // The trimmed texts are the ones checked, hashed and stored. refusal trims the repeated
    // password in the same way, so outer blanks cannot make the two differ.
    const QString login = framework::TextUtil::trimBlanks(txtLoginName_->text());
    const QString password = framework::TextUtil::trimBlanks(txtPassword_->text());
    QString why = refusal(login, password);
    if (!why.isEmpty()) {
        refuse(why);
        return false;
    }
    const QString hash = PasswordHash::hash(password);
    // An empty hash stands for failure; the row has not been touched at this point.
    if (hash.isEmpty()) {
        refuse(QStringLiteral("Šifru nije moguće spremiti."));
        return false;
    }
    // refusal has just made sure that the cursor exists and stands on a row, so it is used without
    // a test.
    platform::Cursor* c = session_.cursor(alias_);
    // The chain stops at the first failure, so a row with only one of the two fields set is not
    // committed.
    const bool written = c->setValue(u"loginname", platform::Value(login))
                         && c->setValue(u"sifra", platform::Value(hash)) && c->commit();
    if (!written) {
        // The message is copied before revert, so the text shown belongs to the failed write
        // whatever revert does.
        const QString error = c->lastError().message;
        c->revert();
        refuse(QStringLiteral("Prijava i šifra nisu spremljene: ") + error);
        return false;
    }
    accept();
    return true;
}

QString SetLoginDialog::rowrefusal(platform::DataSession& session, const QString& alias)
{
    platform::Cursor* c = session.cursor(alias);
    if (!c || c->eof() || c->bof())
        return QStringLiteral("Nije odabran nijedan korisnik.");
    // save commits or reverts the row; with edits already waiting there, it would store or discard
    // those as well.
    if (c->hasPendingChanges())
        return QStringLiteral("Najprije spremite ili poništite izmjene korisnika.");
    return QString();
}

void SetLoginDialog::tell(const QString& text)
{
    framework::FrameworkContext::instance().sink()->messageBox(text, framework::MessageSink::IconStop,
                                                              QString::fromUtf8(Title));
}

QString SetLoginDialog::refusal(const QString& login, const QString& password) const
{
    // This check must stay first, since the lines below and loginTaken use the cursor without
    // testing it.
    if (const QString why = rowrefusal(session_, alias_); !why.isEmpty())
        return why;
    platform::Cursor* c = session_.cursor(alias_);
    if (login.isEmpty())
        return QStringLiteral("Ime za prijavu ne smije biti prazno.");
    const platform::FieldDef* f = c->def().field(u"loginname");
    // An unknown field counts as width 0, so a name is then refused as too long.
    const int width = f ? f->width : 0;
    if (login.size() > width)
        return QStringLiteral("Ime za prijavu smije imati najviše %1 znakova.").arg(width);
    const std::optional<bool> taken = loginTaken(login);
    // A table that cannot be read refuses the save; it is not taken to mean that the name is free.
    if (!taken)
        return QStringLiteral("Korisnike nije moguće pročitati.");
    if (*taken)
        return QStringLiteral("Ime za prijavu već koristi drugi korisnik.");
    return PasswordHash::newPasswordRefusal(password, framework::TextUtil::trimBlanks(txtPassword2_->text()));
}

// Read in a session of its own, so that the form's filter and record pointer stay.
std::optional<bool> SetLoginDialog::loginTaken(const QString& login) const
{
    const platform::Cursor* own = session_.cursor(alias_);
    const QString ownId = own->value(u"uq_id").text().trimmed();
    platform::DataSession s(session_.database());
    if (!s.use(own->tableName(), QStringLiteral("others")))
        return std::nullopt;
    platform::Cursor& c = *s.cursor(u"others");
    // The user's own row is skipped by uq_id, so keeping the present name is allowed. Letter case
    // counts: with "ana" in another row, "ana" is taken and "Ana" is free.
    for (c.goTop(); !c.eof(); c.skip())
        if (c.value(u"uq_id").text().trimmed() != ownId
            && framework::TextUtil::trimBlanks(c.value(u"loginname").text()) == login)
            return true;
    return false;
}

void SetLoginDialog::refuse(const QString& text) const
{
    tell(text);
}

} // namespace shell
