/*
 * Sets up a Qt file dialog over the active window for saving or for opening, runs it modally and
 * returns the chosen path, or nothing when the user cancels.
 */
#include "interchange/windows/QtFileDialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace interchange {

namespace {

QString filter(const QString& extension)
{
    // "XML" gives "Datoteke XML (*.xml);;Sve datoteke (*)", two filters of which the first is the
    // one preselected.
    return extension.isEmpty() ? QStringLiteral("Sve datoteke (*)")
                               : QStringLiteral("Datoteke %1 (*.%2);;Sve datoteke (*)")
                                     .arg(extension.toUpper(), extension.toLower());
}

} // namespace

std::optional<QString> QtFileDialogs::saveFile(const QString& prompt, const QString& proposedName,
                                               const QString& extension)
{
    QFileDialog d(QApplication::activeWindow(), prompt);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setNameFilter(filter(extension));
    // Added by Qt to a typed name that has no suffix.
    d.setDefaultSuffix(extension.toLower());
    // The extension is joined as the caller wrote it: "paket" with "XML" is proposed as
    // "paket.XML".
    d.selectFile(extension.isEmpty() ? proposedName : proposedName + u'.' + extension);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return std::nullopt;
    return d.selectedFiles().first();
}

std::optional<QString> QtFileDialogs::openFile(const QString& title, const QString& prompt, const QString& openButton,
                                               const QString& extension)
{
    QFileDialog d(QApplication::activeWindow(), title);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    // Limits the choice to a single file that exists, so the path is never a new name.
    d.setFileMode(QFileDialog::ExistingFile);
    d.setNameFilter(filter(extension));
    d.setLabelText(QFileDialog::FileName, prompt);
    d.setLabelText(QFileDialog::Accept, openButton);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return std::nullopt;
    return d.selectedFiles().first();
}

} // namespace interchange
