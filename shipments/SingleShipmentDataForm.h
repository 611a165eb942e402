#pragma once
// The data form of the single and air shipments (frmData): the shipment mark above
// a page frame pageframe1 with the pages "Podaci o prijevozu" (the own header row),
// "Roba" (the shipment row) and "Obračun" (the charge lines and the scheme), built
// from the box table of its family with its variant's captions, names and rules.
// A save or revert that succeeds puts the header source back to browse mode with
// navigation allowed; one that fails leaves both sources as they are.

#include "shipments/ShipmentBoxLayout.h"
#include "shipments/SingleShipmentVariant.h"

#include "framework/forms/xfrmstd.h"

namespace framework {
class xpgfstd;
}

namespace shipments {

class SingleShipmentDataForm : public framework::xfrmstd {
    Q_OBJECT
public:
    explicit SingleShipmentDataForm(const SingleShipmentVariant& variant, QWidget* parent = nullptr);

    // Builds the boxes once the form works in its form set's data session.
    void build();

    const SingleShipmentVariant& variant() const { return v_; }
    framework::xpgfstd* pageframe() const { return pageframe_; }
    // A box, label or grid of the form by its name (letter case ignored).
    QWidget* control(QStringView name) const;
    // The label text of a box; empty when it has none.
    QString captionof(QStringView box) const;

    // What a row of the table becomes here: its caption, name and rule.
    QString captionfor(const ShipmentBoxRow& row) const;
    QString namefor(const ShipmentBoxRow& row) const;
    QString rulefor(const ShipmentBoxRow& row) const;

    bool aftersave(const QString& tcAlias) override;
    bool afterrevert(const QString& tcAlias) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void headerbrowse();

    const SingleShipmentVariant& v_;
    ShipmentBoxLayout layout_;
    framework::xpgfstd* pageframe_ = nullptr;
    bool built_ = false;
};

} // namespace shipments
