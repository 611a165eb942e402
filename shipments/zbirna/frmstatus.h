#pragma once
// The status dialog of the shipment lists, "Postavljanje statusa pošiljke": one
// drop-down list cbostatcode of the six statuses (caption and code, blank first)
// that hands back the code. It opens on the row of retobj's statuscode (read as
// three characters blank-padded on the left; a code not in the list selects none).
// Picking a row answers its code with ok and keeps the dialog open; Enter answers
// the selected row and closes (with none selected it closes and answers nothing);
// Esc answers ok false and closes; closing the window leaves the answer as it is.

#include "shipments/zbirna/DialogParameter.h"

#include <QDialog>

class QStandardItemModel;

namespace framework {
class xcbostd;
}

namespace shipments {

class frmstatus : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Postavljanje statusa pošiljke");

    explicit frmstatus(DialogParameter& param, QWidget* parent = nullptr);

    // A plain dialog: the data-bound controls on it mark nothing edited.
    bool lupdated = false;
    bool linformset = false;

    framework::xcbostd* cbostatcode() const { return cbostatcode_; }
    // The code of a row of the list; the row of a code (-1 for none).
    QString codeat(int row) const;
    int rowof(const QString& statuscode) const;

    // What the clerk does in the list.
    void pick(int row);
    void confirm();
    void cancel();

    // Shows the dialog modally; whether it answered ok.
    static bool ask(DialogParameter& param, QWidget* parent = nullptr);

public Q_SLOTS:
    // The window closed by its title-bar button: the answer stays as it is.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    DialogParameter& param_;
    framework::xcbostd* cbostatcode_;
    QStandardItemModel* rows_;
};

} // namespace shipments
