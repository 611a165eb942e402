#pragma once
// The invoice status dialog, "Postavljanje statusa računa": one check box
// "Proknjižen" bound to no field, ticked when retobj's statuscode is true (a null
// counts as false). A click that changes the tick asks first ("Ne" the default):
// "Da" answers the new state with ok and closes, "Ne" puts the tick back and the
// dialog stays. Enter answers the box's state with ok and closes; Esc and closing
// the window answer ok false.

#include "shipments/zbirna/DialogParameter.h"

#include <QDialog>

namespace framework {
class xchkstd;
}

namespace shipments {

class frminvstatus : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Postavljanje statusa računa");
    static inline const QString PostQuestion = QStringLiteral("Račun će biti označen kao proknjižen. Nastaviti?");
    static inline const QString UnpostQuestion =
        QStringLiteral("Računu će biti uklonjena oznaka \"Proknjižen\". Nastaviti?");
    static constexpr int QuestionType = 4 + 32 + 256;   // "Da"/"Ne", "Ne" the default
    static constexpr int AnswerYes = 6;

    explicit frminvstatus(DialogParameter& param, QWidget* parent = nullptr);

    bool lupdated = false;
    bool linformset = false;

    framework::xchkstd* chkstatus() const { return chk_; }

    void confirm();
    void cancel();
    // The tick changed by the clerk: asked, and answered or put back.
    void clicked(bool posted);

    static bool ask(DialogParameter& param, QWidget* parent = nullptr);

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DialogParameter& param_;
    framework::xchkstd* chk_;
};

} // namespace shipments
