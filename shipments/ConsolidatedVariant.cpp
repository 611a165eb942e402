/*
 * Holds what sets the received and dispatched form sets apart as constant rows, and finds the row
 * for a form set's name. A lookup goes through ShipmentCodes first, which turns the given name
 * into the form set's id, and then matches that id here. The row found leads back to the shared
 * form-set data through info and completes box rules through rulefor.
 */
#include "shipments/ConsolidatedVariant.h"

#include "shipments/ConsolidatedBoxes.h"

namespace shipments {

namespace {

using V = ConsolidatedVariant;
using B = ShipmentBoxLayout::Change;

// The arrived gross and packages of a single shipment go into its warehouse boxes.
const B ReceivedBoxes[] = {
    {"ID_KORISNIK1", "Primatelj:", nullptr, nullptr},
    {"BRUTTO1", nullptr, nullptr, "WarehouseBox(sklbrutto1)"},
    {"BROJKOLETA1", nullptr, nullptr, "WarehouseBox(sklbrkol1)"},
    {"SCHEMA_OBR1", "Schema_obr:", nullptr, nullptr},
};
// A dispatched single shipment is filled from a picked one by its mark.
const B DispatchedBoxes[] = {
    {"ID_pojpos1", nullptr, nullptr, "PickedShipmentBox(izbpos_z)"},
    {"ID_UVOZNIK1", "Izvoznik:", nullptr, nullptr},
    {"ID_KORISNIK1", "Pošiljatelj:", nullptr, nullptr},
    {"ID_POSILJALAC1", "Primatelj:", nullptr, nullptr},
    {"BRUTTO1", nullptr, nullptr, "WarehouseBox(sklbrutto1)"},
    {"BROJKOLETA1", nullptr, nullptr, "WarehouseBox(sklbrkol1)"},
    {"SCHEMA_OBR1", "Schema_obr:", nullptr, nullptr},
    {"CI_GRANICA_SIFRA1", "Uputna CI.:", nullptr, nullptr},
    {"CI_PRIJAVE_SIFRA1", "CI odjave", nullptr, nullptr},
    {"hdrPrijavljeno", "Odjavljeno", nullptr, nullptr},
    {"hdrPristiglo", "Otpremljeno", nullptr, nullptr},
};

// The values are matched to the struct's fields by position. The two flags stand side by side, so
// swapping them in the struct would still compile and silently exchange their meaning.
const V Variants[] = {
    {"frmsetzbpos_z", "uq_iduzbpos", true, true, &ConsolidatedBoxes::headerReceived, &ConsolidatedBoxes::itemReceived,
     ReceivedBoxes},
    {"izbpos_z", "uq_idizbpos", false, false, &ConsolidatedBoxes::headerDispatched,
     &ConsolidatedBoxes::itemDispatched, DispatchedBoxes},
};

} // namespace

const ShipmentFormSetInfo& ConsolidatedVariant::info() const
{
    // The lookup result is dereferenced unchecked, so a row's formSet must be a name that
    // ShipmentCodes knows.
    return *ShipmentCodes::formSet(QString::fromLatin1(formSet));
}

QString ConsolidatedVariant::rulefor(const QString& rule) const
{
    if (rule == u"ForeignForwarderBox")
        return QStringLiteral("ForeignForwarderBox(4)");
    // For the received set this gives SchemeBox(frmsetzbpos_z); a rule not named here passes
    // through unchanged.
    if (rule == u"SchemeBox")
        return QStringLiteral("SchemeBox(%1)").arg(QLatin1StringView(formSet));
    return rule;
}

std::span<const ConsolidatedVariant> ConsolidatedVariant::table()
{
    return Variants;
}

const ConsolidatedVariant* ConsolidatedVariant::of(QStringView formSet)
{
    const ShipmentFormSetInfo* fs = ShipmentCodes::formSet(formSet);
    if (!fs)
        return nullptr;
    // A form set known to ShipmentCodes but absent from this table also ends in nullptr. The
    // pointer returned is into the static table, so callers need not free it.
    for (const V& v : Variants)
        if (QLatin1StringView(v.formSet) == QLatin1StringView(fs->id))
            return &v;
    return nullptr;
}

} // namespace shipments
