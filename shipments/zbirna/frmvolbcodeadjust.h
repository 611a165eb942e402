#pragma once
// The mapping dialog of the VOLB import, "Form": the party as the file gives it
// (read-only, skipped by Tab) under "Partner", and under "Mi" the box ctlourid for
// our partner key, checked against the partner directory (lookup "UVOZNIK_ID",
// template "SVE_FIRM", skr_naziv returned; may stay empty; F5 opens the lookup).
// "Snimi" writes the key into the party and sets its ok; closing the window leaves
// ok false.

#include "shipments/volb_import/VolbPartyResolver.h"

#include <QDialog>

namespace framework {
class xtxtbase;
}

namespace shipments {

class frmvolbcodeadjust : public QDialog {
    Q_OBJECT
public:
    frmvolbcodeadjust(VolbParty& party, QWidget* parent = nullptr);

    bool lupdated = false;
    bool linformset = false;

    framework::xtxtbase* ctlourid() const { return ourid_; }
    // "Snimi".
    void save();

    // The dialog as the importer's resolver.
    class Resolver : public VolbPartyResolver {
    public:
        explicit Resolver(QWidget* parent) : parent_(parent) {}
        void resolve(VolbParty& party) override;

    private:
        QWidget* parent_;
    };

private:
    VolbParty& party_;
    framework::xtxtbase* ourid_;
};

} // namespace shipments
