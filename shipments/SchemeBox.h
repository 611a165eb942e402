#pragma once
// The scheme box SCHEMA_OBR1 of every shipment form, bound to pojpos_z.id_schobr.
// Accepting a value rebuilds the charge lines in the work cursor pojpos_obracun
// from the items of that calculation scheme, priced by the variant of the box's
// form set (ChargeSchemeApplication), and redraws the charge grid. It reads the
// form's party boxes (else the shipment row), the shipment row's measures and
// sender's NAD text, the goods cursor as it stands and the header's datum_izrade
// and declared counts. Lines that hold a service code are replaced only after the
// clerk agrees ("Ne" the default keeps them); the amounts that could not be
// converted are named in one message.

#include "shipments/ChargeSchemeApplication.h"

#include "framework/binding/xtxtbase.h"

#include <functional>

namespace shipments {

class SchemeBox : public framework::xtxtbase {
    Q_OBJECT
public:
    // The lines of the scheme of a mark for the shipment's input (whose items the
    // applier fills from the scheme).
    using Applier =
        std::function<ChargeSchemeApplication::Result(const QString& mark, ChargeSchemeApplication::Input input)>;

    explicit SchemeBox(QWidget* parent = nullptr);

    // The form set whose variant prices (class or dashboard name); empty: the name
    // of the box's form set, and the road and sea model when that names none.
    QString cformset;
    // How the lines are made; empty: the scheme reader and the calculators of the
    // master data (SchemePricing).
    Applier applier;

    static constexpr int QuestionType = 4 + 32 + 256;   // "Da"/"Ne", "Ne" the default
    static constexpr int AnswerYes = 6;

    bool updateruledobjects(framework::ValueArray& laData) override;

    const ChargeSchemeApplication::Variant& variant() const;
    // What the rule reads of the form, the items left empty.
    ChargeSchemeApplication::Input input() const;
    // The lines of pojpos_obracun as they stand.
    QList<ChargeLine> currentlines() const;
    // Replaces the rows of pojpos_obracun by the lines (one blank row for none) and
    // redraws the charge grid.
    void filllines(const QList<ChargeLine>& lines);

private:
    platform::Value partner(const QString& field) const;
};

} // namespace shipments
