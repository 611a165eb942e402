/*
 * Enters the first user into an empty operateri table. needed() looks at the table in a short
 * session of its own, while the dialog keeps a session for writing. The save button runs save(),
 * which validates through problem(), hashes the password, opens the table, checks again that it is
 * empty and only then appends and commits. The dialog closes as accepted only when all of that
 * succeeded; after a refusal the typed texts stay for another try.
 */
#include "shell/FirstUserDialog.h"

#include "framework/procs/DataFunc.h"
#include "framework/procs/TextUtil.h"
#include "framework/controls/xcmdstd.h"
#include "framework/controls/xlblstd.h"
#include "framework/controls/xtxtstd.h"
#include "platform/db/Database.h"
#include "shell/PasswordEcho.h"
#include "shell/PasswordHash.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace shell {

namespace {

const QString kTable = QStringLiteral("data!operateri");
const QString kAlias = QStringLiteral("operateri");

// Validation and writing both read the boxes through this, so the text that was measured is the
// text that gets stored.
QString typed(const QLineEdit* box)
{
    return framework::TextUtil::trimBlanks(box->text());
}

} // namespace

bool FirstUserDialog::needed(platform::Database& db, QString* error)
{
    platform::DataSession s(db, platform::SessionSettings::setBlock(true));
    // False alone does not tell a filled table from an unreadable one. A caller that needs the
    // difference passes error, which is written only on this path.
    if (!framework::DataFunc::DBOpenAlias(s, kTable, kAlias)) {
        if (error)
            *error = s.lastError().message;
        return false;
    }
    platform::Cursor* c = s.cursor(kAlias);
    // Counted while the alias is still open; the cursor is not used after the close.
    const bool empty = c->count() == 0;
    framework::DataFunc::DBCloseAlias(s, kAlias);
    return empty;
}

FirstUserDialog::FirstUserDialog(platform::Database& db, framework::MessageSink* sink, QWidget* parent)
    : QDialog(parent), session_(db, platform::SessionSettings::setBlock(true)), sink_(sink)
{
    setObjectName(QStringLiteral("FirstUserDialog"));
    setWindowTitle(QString::fromLatin1(Caption));
    setModal(true);

    // Giving the grid this dialog as parent makes it the dialog's layout. addBox() fetches it back
    // through layout(), so it must exist before the first box is added.
    auto* grid = new QGridLayout(this);
    auto* intro = new framework::xlblstd(this);
    intro->setText(QStringLiteral("U bazi još nema korisnika. Upišite prvog korisnika programa."));
    grid->addWidget(intro, 0, 0, 1, 2);
    // Row 0 holds the introduction, rows 1 to 6 the boxes and row 7 the buttons. The order of
    // creation is also Qt's default tab order.
    txtOperId_ = addBox(QStringLiteral("txtOperId"), QStringLiteral("ID korisnika:"), 1);
    txtLoginName_ = addBox(QStringLiteral("txtLoginName"), QStringLiteral("login ime:"), 2);
    txtIme_ = addBox(QStringLiteral("txtIme"), QStringLiteral("ime:"), 3);
    txtPrezime_ = addBox(QStringLiteral("txtPrezime"), QStringLiteral("prezime:"), 4);
    txtPassWord_ = addBox(QStringLiteral("txtPassWord"), QStringLiteral("šifra:"), 5);
    txtPassWord2_ = addBox(QStringLiteral("txtPassWord2"), QStringLiteral("ponovite šifru:"), 6);
    for (QLineEdit* box : {txtPassWord_, txtPassWord2_})
        PasswordEcho::apply(box);

    cmdOK_ = new framework::xcmdstd(this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->lprofile = false;
    cmdOK_->setText(QStringLiteral("&Spremi"));
    // The handler returns true after a failed save as well; what closes the dialog is accept(),
    // not the return value.
    cmdOK_->setonclick([this] {
        if (save())
            accept();
        return true;
    });
    cmdCancel_ = new framework::xcmdstd(this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->lprofile = false;
    cmdCancel_->setText(QStringLiteral("&Odustani"));
    cmdCancel_->setonclick([this] {
        reject();
        return true;
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    grid->addLayout(buttons, 7, 0, 1, 2);
}

QLineEdit* FirstUserDialog::addBox(const QString& name, const QString& label, int row)
{
    auto* l = new framework::xlblstd(this);
    l->setText(label);
    auto* box = new framework::xtxtstd(this);
    box->setObjectName(name);
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(l, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

// The width comes from the table's definition, not from a constant here. An unknown table or field
// gives 0, and problem() then refuses any text typed for it as too long.
int FirstUserDialog::width(const char* field) const
{
    auto def = session_.database().table(kAlias);
    const platform::FieldDef* f = def ? def->field(QString::fromLatin1(field)) : nullptr;
    return f ? f->width : 0;
}

// Reports only the first problem, in the order of the boxes, with the passwords last. With a field
// width of 10, a text of 10 characters passes and one of 11 is refused with 10 put into the
// message.
QString FirstUserDialog::problem() const
{
    struct Required {
        const QLineEdit* box;
        const char* field;
        QString missing;
        QString tooLong;
    };
    const QList<Required> required = {
        {txtOperId_, "oper_id", QStringLiteral("Upišite ID korisnika."),
         QStringLiteral("ID korisnika smije imati najviše %1 znakova.")},
        {txtLoginName_, "loginname", QStringLiteral("Upišite login ime."),
         QStringLiteral("Login ime smije imati najviše %1 znakova.")},
        {txtIme_, "ime", QStringLiteral("Upišite ime."), QStringLiteral("Ime smije imati najviše %1 znakova.")},
        {txtPrezime_, "prezime", QStringLiteral("Upišite prezime."),
         QStringLiteral("Prezime smije imati najviše %1 znakova.")},
    };
    for (const Required& r : required) {
        const QString value = typed(r.box);
        if (value.isEmpty())
            return r.missing;
        if (value.size() > width(r.field))
            return r.tooLong.arg(width(r.field));
    }
    return PasswordHash::newPasswordRefusal(typed(txtPassWord_), typed(txtPassWord2_));
}

bool FirstUserDialog::save()
{
    framework::MessageSink* sink = framework::MessageSink::orCurrent(sink_);
    const QString wrong = problem();
    if (!wrong.isEmpty()) {
        sink->messageBox(wrong, framework::MessageSink::IconExclamation, QString::fromLatin1(MessageTitle));
        return false;
    }
    // Hashed before the table is opened, so a failure here, shown by an empty result, leaves
    // nothing to close or undo.
    const QString hash = PasswordHash::hash(typed(txtPassWord_));
    if (hash.isEmpty()) {
        sink->messageBox(QStringLiteral("Šifru nije bilo moguće zaštititi; korisnik nije upisan."),
                         framework::MessageSink::IconStop, QString::fromLatin1(MessageTitle));
        return false;
    }
    if (!framework::DataFunc::DBOpenAlias(session_, kTable, kAlias)) {
        sink->messageBox(QStringLiteral("Korisnik nije upisan: ") + session_.lastError().message,
                         framework::MessageSink::IconStop, QString::fromLatin1(MessageTitle));
        return false;
    }
    platform::Cursor* c = session_.cursor(kAlias);
    QString failure;
    // needed() was answered before the user began typing, and another workstation may have added a
    // user since. The count is therefore taken again just before the write.
    if (c->count() > 0) {
        failure = QStringLiteral("U međuvremenu je upisan korisnik; prijavite se njegovim imenom.");
    } else {
        // The chain stops at the first step that fails, so commit() is reached only with all five
        // fields set. The error text is taken before revert() drops the half-filled row.
        const bool written = c->append() && c->setValue(u"oper_id", platform::Value(typed(txtOperId_)))
                             && c->setValue(u"loginname", platform::Value(typed(txtLoginName_)))
                             && c->setValue(u"ime", platform::Value(typed(txtIme_)))
                             && c->setValue(u"prezime", platform::Value(typed(txtPrezime_)))
                             && c->setValue(u"sifra", platform::Value(hash)) && c->commit();
        if (!written) {
            failure = QStringLiteral("Korisnik nije upisan: ") + c->lastError().message;
            c->revert();
        }
    }
    // Closed on success and failure alike, and before the message, so the table is not held open
    // while a message box waits.
    framework::DataFunc::DBCloseAlias(session_, kAlias);
    if (!failure.isEmpty()) {
        sink->messageBox(failure, framework::MessageSink::IconStop, QString::fromLatin1(MessageTitle));
        return false;
    }
    txtPassWord_->clear();
    txtPassWord2_->clear();
    return true;
}

} // namespace shell
