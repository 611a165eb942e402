/*
 * Builds the login dialog and turns a typed name and password into the identity of the current
 * user. The controls come first; the picture and the tables can be added later by setPicture() and
 * open(), or all at once by the constructor that takes a database. OK leads through ok() to the
 * ready check and then to validatepassword(), which on a match has fillIdentity() fill the
 * application object before the dialog is accepted. Until open() has run there is no session, and
 * the methods that read tables allow for that.
 */
#include "shell/frmLogin.h"

#include "framework/procs/DataFunc.h"
#include "framework/procs/TextUtil.h"
#include "framework/session/app.h"
#include "framework/controls/xcmdstd.h"
#include "framework/controls/xlblstd.h"
#include "framework/controls/xtxtstd.h"
#include "shell/LoginCheck.h"
#include "shell/PasswordEcho.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace shell {

namespace {

const QString kUsers = QStringLiteral("operateri");
const QString kProfiles = QStringLiteral("profiles");

QString trimmed(const platform::Cursor& c, const char* field)
{
    return framework::TextUtil::trimBlanks(c.value(QString::fromLatin1(field)).text());
}

} // namespace

// The result of open() is dropped here, so the caller has to ask isOpen() and openError() before
// it relies on the dialog.
frmLogin::frmLogin(framework::app& oapp, platform::Database& db, const QString& imageFolder,
                   framework::MessageSink* sink, QWidget* parent)
    : frmLogin(oapp, sink, parent)
{
    setPicture(picture(imageFolder));
    open(db);
}

frmLogin::frmLogin(framework::app& oapp, framework::MessageSink* sink, QWidget* parent)
    : QDialog(parent), oapp_(oapp), sink_(sink)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QString::fromLatin1(Caption));
    setModal(true);

    // The labels, boxes and buttons are children of the dialog; Qt deletes them with it, so the
    // plain pointers are never deleted here.
    Image1_ = new QLabel(this);
    Image1_->setObjectName(QStringLiteral("Image1"));
    Image1_->setFixedSize(96, 96);
    Image1_->setScaledContents(true);

    lblUserName_ = new framework::xlblstd(this);
    lblUserName_->setObjectName(QStringLiteral("lblUserName"));
    lblUserName_->setText(QStringLiteral("unesite login ime:"));
    lblPassWord_ = new framework::xlblstd(this);
    lblPassWord_->setObjectName(QStringLiteral("lblPassWord"));
    lblPassWord_->setText(QStringLiteral("unesite sifru:"));

    txtUserName_ = new framework::xtxtstd(this);
    txtUserName_->setObjectName(QStringLiteral("txtUserName"));
    txtPassWord_ = new framework::xtxtstd(this);
    txtPassWord_->setObjectName(QStringLiteral("txtPassWord"));
    txtUserName_->selectonentry = false;
    txtPassWord_->selectonentry = false;
    PasswordEcho::apply(txtPassWord_);

    // The settings profile does not exist yet: the buttons neither read nor store geometry.
    cmdOK_ = new framework::xcmdstd(this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->lprofile = false;
    cmdOK_->setText(QStringLiteral("&OK"));
    cmdOK_->setonclick([this] {
        ok();
        return true;
    });
    cmdCancel_ = new framework::xcmdstd(this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->lprofile = false;
    cmdCancel_->setText(QStringLiteral("&Cancel"));
    cmdCancel_->setonclick([this] {
        reject();
        return true;
    });

    auto* grid = new QGridLayout;
    grid->addWidget(lblUserName_, 0, 0);
    grid->addWidget(txtUserName_, 0, 1);
    grid->addWidget(lblPassWord_, 1, 0);
    grid->addWidget(txtPassWord_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    grid->addLayout(buttons, 2, 0, 1, 2);
    auto* top = new QHBoxLayout(this);
    top->addWidget(Image1_, 0, Qt::AlignTop);
    top->addLayout(grid, 1);

    txtUserName_->setFocus();
}

// Returns a QImage because that, unlike a QPixmap, may be loaded outside the GUI thread.
// setPicture() makes the pixmap and belongs on the GUI thread.
QImage frmLogin::picture(const QString& imageFolder)
{
    return QImage(QDir(imageFolder.isEmpty() ? QDir::currentPath() : imageFolder).filePath(QStringLiteral("hand.jpg")));
}

void frmLogin::setPicture(const QImage& picture)
{
    if (!picture.isNull())
        Image1_->setPixmap(QPixmap::fromImage(picture));
}

bool frmLogin::open(platform::Database& db)
{
    // A second call repeats the first result, a failure included, and ignores its database
    // argument.
    if (session_)
        return open_;
    session_ = std::make_unique<platform::DataSession>(db, platform::SessionSettings::setBlock(true));
    // When operateri fails, profiles is not tried, so lastError() below still tells of the table
    // that failed.
    open_ = framework::DataFunc::DBOpenAlias(*session_, QStringLiteral("data!operateri"), kUsers)
            && framework::DataFunc::DBOpenAlias(*session_, QStringLiteral("data!profiles"), kProfiles);
    if (!open_)
        openError_ = session_->lastError().message;
    return open_;
}

frmLogin::~frmLogin()
{
    if (!session_)
        return;
    // Each table is asked for separately, since a failed open() can leave just the first one open.
    if (session_->isOpen(kUsers))
        framework::DataFunc::DBCloseAlias(*session_, kUsers);
    if (session_->isOpen(kProfiles))
        framework::DataFunc::DBCloseAlias(*session_, kProfiles);
}

bool frmLogin::hasImage() const
{
    return !Image1_->pixmap().isNull();
}

// Copies the names and passwords out of operateri, lets LoginCheck choose a row and goes back to
// that record. Without an open operateri, found stays -1 and the try counts as a failed one.
bool frmLogin::validatepassword()
{
    platform::Cursor* users = session_ ? session_->cursor(kUsers) : nullptr;
    int found = -1;
    QList<qint64> recnos;
    if (users) {
        const platform::FieldDef* field = users->def().field(u"loginname");
        QList<LoginCheck::Row> rows;
        users->setOrder(QString());
        for (bool more = users->goTop(); more && !users->eof(); more = users->skip(1)) {
            rows.append({users->value(u"loginname").text(), users->secret(u"sifra").text()});
            // Grows in step with rows, so an index into one fits the other. With record numbers 1,
            // 2 and 5, a found of 2 leads to record 5.
            recnos.append(users->recno());
        }
        found = LoginCheck::findUser(rows, txtUserName_->text(), txtPassWord_->text(), field ? field->width : 0);
    }
    // The loop has left the cursor behind the last row, so it must return to the found record
    // before fillIdentity() reads it. A record that can't be reached counts as a failed attempt.
    if (found >= 0 && users->goRecord(recnos[found])) {
        fillIdentity(*users);
        return true;
    }

    txtPassWord_->clear();
    ++nAttempts;
    framework::MessageSink* sink = framework::MessageSink::orCurrent(sink_);
    // The attempt is already counted: with a maximum of 3, the first two failures show the wrong
    // password message and the third says farewell and closes the dialog.
    if (nAttempts >= nMaxAttempts) {
        sink->messageBox(QString::fromLatin1(FarewellMessage), framework::MessageSink::IconStop,
                         QString::fromLatin1(FarewellTitle));
        reject();
    } else {
        sink->messageBox(QString::fromLatin1(WrongMessage), framework::MessageSink::IconStop,
                         QString::fromLatin1(WrongTitle));
    }
    return false;
}

void frmLogin::fillIdentity(platform::Cursor& user)
{
    const QString ime = trimmed(user, "ime");
    const QString prezime = trimmed(user, "prezime");
    // The ID is stored as read, without trimming; findProfile() trims its own copy for the
    // comparison.
    oapp_.cCurrentUserID = user.value(u"oper_id").text();
    oapp_.cCurrentUserName = ime + u' ' + prezime;
    oapp_.cCurrentUserTel = trimmed(user, "tel1");
    oapp_.cCurrentUserFax = trimmed(user, "fax1");
    oapp_.cCurrentUserGsm = trimmed(user, "tel2");
    oapp_.cCurrentUserEmail = trimmed(user, "emailadr");
    oapp_.cCurrentUserGroupId = trimmed(user, "grupe");
    // A user without a row in profiles leaves the profile ID in the application object as it was.
    const QString profile = findProfile(oapp_.cCurrentUserID);
    if (!profile.isNull())
        oapp_.cCurrentUserProfileID = profile;
}

QString frmLogin::findProfile(const QString& operId)
{
    platform::Cursor* profiles = session_ ? session_->cursor(kProfiles) : nullptr;
    if (!profiles)
        return QString();
    // Both sides of the comparison go through rtrimBlanks(), so a difference in padding between
    // the two tables does not hide the owner's row.
    const QString key = framework::TextUtil::rtrimBlanks(operId);
    profiles->setOrder(QString());
    for (bool more = profiles->goTop(); more && !profiles->eof(); more = profiles->skip(1))
        if (framework::TextUtil::rtrimBlanks(profiles->value(u"owner_id").text()) == key)
            return profiles->value(u"profile_id").text();
    return QString();
}

void frmLogin::ok()
{
    // A false answer ends the click without counting an attempt. Nothing after it may touch the
    // dialog's state, as it may be closed by then.
    if (readyCheck_ && !readyCheck_())
        return;
    if (!validateusername())
        return;
    if (validatepassword()) {
        accept();
        return;
    }
    // After the last attempt validatepassword() has already closed the dialog, so the focus is set
    // only while another try is left.
    if (nAttempts < nMaxAttempts)
        txtPassWord_->setFocus();
}

// Cancel, the Escape key and the last failed attempt all end here, so the name is cleared on each
// of these ways out.
void frmLogin::reject()
{
    cUserName.clear();
    QDialog::reject();
}

} // namespace shell
