/*
 * Asks for a file path and a format and hands them back only after "Učitaj datoteku". ask puts the
 * caller's two strings into the dialog, runs it and overwrites them when the member ok was set.
 * The file is neither opened nor checked here, so the caller must expect an empty path or an empty
 * format together with true.
 */
#include "shipments/zbirna/frmzbposimp.h"

#include "framework/binding/xtxtbase.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace shipments {

frmzbposimp::frmzbposimp(const QString& format, const QString& fileName, QWidget* parent)
    : QDialog(parent), file_(new framework::xtxtbase(this)), formats_(new QComboBox(this)),
      choose_(new QPushButton(QStringLiteral("Odaberi datoteku"), this))
{
    setObjectName(QStringLiteral("frmzbposimp"));
    setWindowTitle(Caption);
    setModal(true);
    file_->setObjectName(QStringLiteral("ctlfilename"));
    file_->Init(QString());
    file_->setText(fileName);
    file_->setMinimumWidth(file_->fontMetrics().averageCharWidth() * 60);
    formats_->setObjectName(QStringLiteral("ctlpacketformat"));
    formats_->addItem(QStringLiteral("VOLB"), QStringLiteral("VOLB"));
    // findData gives -1 for a format that is not in the list, an empty one included; no row is
    // then selected and format() returns an empty string.
    formats_->setCurrentIndex(formats_->findData(format));
    choose_->setObjectName(QStringLiteral("cmdchoose"));
    auto* load = new QPushButton(QStringLiteral("Učitaj datoteku"), this);
    load->setObjectName(QStringLiteral("cmdload"));

    auto* grid = new QGridLayout(this);
    auto* label = new QLabel(QStringLiteral("Datoteka s podacima"), this);
    label->setBuddy(file_);
    grid->addWidget(label, 0, 0);
    grid->addWidget(file_, 0, 1);
    grid->addWidget(choose_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Format"), this), 1, 0);
    grid->addWidget(formats_, 1, 1, Qt::AlignLeft);
    grid->addWidget(load, 2, 2);

    connect(choose_, &QPushButton::clicked, this, &frmzbposimp::choose);
    // ask looks at this ok and not at the dialog's result code, so it has to be set along with
    // accept.
    connect(load, &QPushButton::clicked, this, [this] {
        ok = true;
        accept();
    });
}

QString frmzbposimp::format() const
{
    return formats_->currentIndex() < 0 ? QString() : formats_->currentData().toString();
}

QString frmzbposimp::filename() const
{
    return file_->text().trimmed();
}

void frmzbposimp::choose()
{
    // Disabled until the choice is over, so that a second press cannot start another one
    // meanwhile.
    choose_->setEnabled(false);
    // Stays empty when the file dialog is cancelled, and is put into the box all the same,
    // replacing what stood there.
    QString path;
    // A function set here takes the place of the file dialog, and its result is used as it comes.
    if (choosefile) {
        path = choosefile();
    } else {
        QFileDialog d(this, QStringLiteral("Odabir datoteke s podacima"), QString(), FileFilter);
        d.setFileMode(QFileDialog::ExistingFile);
        d.setLabelText(QFileDialog::LookIn, QStringLiteral("Odaberite datoteku s podacima"));
        d.setLabelText(QFileDialog::Accept, QStringLiteral("Učitaj"));
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
            path = d.selectedFiles().constFirst();
    }
    file_->setText(path);
    choose_->setEnabled(true);
}

bool frmzbposimp::ask(QString& format, QString& fileName, QWidget* parent)
{
    frmzbposimp d(format, fileName, parent);
    d.exec();
    // Without the button press the caller's strings keep their values.
    if (!d.ok)
        return false;
    format = d.format();
    fileName = d.filename();
    return true;
}

} // namespace shipments
