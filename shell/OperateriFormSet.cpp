/*
 * Adapts the framework's code list so that the field named by Secret is held back in three places:
 * hiddenfields() lists it, makeboxwidget() swaps its box for a state label, and getdata() drops
 * its column. createforms() adds a button that leads through opensetlogin() to the dialog, and the
 * form is refreshed once that is accepted.
 */
#include "shell/OperateriFormSet.h"

#include "framework/controls/xcmdstd.h"
#include "framework/forms/xfrmstd.h"
#include "shell/PasswordStateLabel.h"
#include "shell/SetLoginDialog.h"

#include <QGridLayout>

namespace shell {

namespace {

const QString Secret = QStringLiteral("sifra");

} // namespace

OperateriFormSet::OperateriFormSet(framework::CodeListDescriptor descriptor, platform::Database* db, QObject* parent)
    : CodeListFormSet(std::move(descriptor), db, parent)
{
}

OperateriFormSet::~OperateriFormSet() = default;

SetLoginDialog* OperateriFormSet::setlogindialog() const
{
    return setLogin_.data();
}

QStringList OperateriFormSet::hiddenfields() const
{
    QStringList out = CodeListFormSet::hiddenfields();
    // Avoids listing the field twice when the base already hides it.
    if (!out.contains(Secret))
        out << Secret;
    return out;
}

QWidget* OperateriFormSet::makeboxwidget(const Box& box, QWidget* parent)
{
    if (box.field == Secret)
        return new PasswordStateLabel(datasession(), table(), Secret, parent);
    return CodeListFormSet::makeboxwidget(box, parent);
}

void OperateriFormSet::createforms()
{
    // The base goes first, because the button needs the data form and its layout.
    CodeListFormSet::createforms();
    framework::xfrmstd* d = frmData();
    if (!d || !datalayout())
        return;
    auto* b = new framework::xcmdstd(d);
    b->setObjectName(QStringLiteral("cmdsetlogin"));
    b->setText(QStringLiteral("Prijava i šifra..."));
    b->Init();
    b->setonclick([this] { return opensetlogin() != nullptr; });
    // rowCount() is the first row past the existing ones, so the button lands below the boxes.
    datalayout()->addWidget(b, datalayout()->rowCount(), 1);
}

SetLoginDialog* OperateriFormSet::opensetlogin()
{
    // The dialog deletes itself on closing and the QPointer then turns null, so a later call makes
    // a new one.
    if (setLogin_) {
        setLogin_->raise();
        return setLogin_;
    }
    if (!datasession() || !frmData())
        return nullptr;
    // Refused before anything is asked: a row with unsaved edits is saved or reverted first.
    QString why = SetLoginDialog::rowrefusal(*datasession(), table());
    if (why.isEmpty() && frmData()->lupdated())
        why = QStringLiteral("Najprije spremite ili poništite izmjene korisnika.");
    if (!why.isEmpty()) {
        SetLoginDialog::tell(why);
        return nullptr;
    }
    setLogin_ = new SetLoginDialog(*datasession(), table(), frmData());
    setLogin_->setAttribute(Qt::WA_DeleteOnClose);
    connect(setLogin_, &QDialog::accepted, this, [this] { refreshform(); });
    // open() returns at once, so the outcome arrives only through the accepted signal.
    setLogin_->open();
    return setLogin_;
}

// A lookup gets every field but the password hash.
int OperateriFormSet::getdata(const platform::Value& lcScope, framework::ValueArray& laData)
{
    const int n = CodeListFormSet::getdata(lcScope, laData);
    // Starts with no columns and grows by one for each column kept. Row 0 holds the field names:
    // id, sifra, naziv becomes id, naziv, with the rows below copied along.
    framework::ValueArray kept(laData.rows(), 0);
    for (int c = 0; c < laData.cols(); ++c) {
        if (laData.at(0, c).isText() && laData.at(0, c).text().trimmed().compare(Secret, Qt::CaseInsensitive) == 0)
            continue;
        const int k = kept.cols();
        kept.resize(laData.rows(), k + 1);
        for (int r = 0; r < laData.rows(); ++r)
            kept.set(r, k, laData.at(r, c));
    }
    if (kept.cols() == laData.cols())
        return n;
    // A lookup that asked for the hash alone gets the empty result set.
    if (kept.cols() == 0) {
        kept.reset(2, 1);
        kept.set(0, 0, platform::Value(QString()));
        kept.set(1, 0, platform::Value(QString()));
    }
    laData = kept;
    return n;
}

} // namespace shell
