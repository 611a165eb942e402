#pragma once
// The import dialog of the consolidated shipments received, "Učitavanje podataka":
// the file (typed into ctlfilename or chosen by "Odaberi datoteku") and the format
// (ctlpacketformat, "VOLB" only; no row selected at first). "Učitaj datoteku"
// answers ok with the format and the file; closing the window answers nothing.

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;

namespace framework {
class xtxtbase;
}

namespace shipments {

class frmzbposimp : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Učitavanje podataka");
    // The file types the file dialog offers.
    static inline const QString FileFilter = QStringLiteral("VOLB (*.txt *.volb *.dat);;Sve datoteke (*)");

    frmzbposimp(const QString& format, const QString& fileName, QWidget* parent = nullptr);

    // A plain dialog: the data-bound controls on it mark nothing edited.
    bool lupdated = false;
    bool linformset = false;

    bool ok = false;
    QString format() const;
    QString filename() const;
    framework::xtxtbase* ctlfilename() const { return file_; }
    QComboBox* ctlpacketformat() const { return formats_; }

    // The file dialog; a test may answer it.
    std::function<QString()> choosefile;

    // Shows the dialog modally; whether the clerk pressed "Učitaj datoteku".
    static bool ask(QString& format, QString& fileName, QWidget* parent = nullptr);

private:
    void choose();
    framework::xtxtbase* file_;
    QComboBox* formats_;
    QPushButton* choose_;
};

} // namespace shipments
