/*
 * Decides which values of a picked shipment go where, without touching the form. table turns a
 * form set name into one of three fixed tables, and copies matches the names in row 0 of the
 * lookup result set against it, giving a list of box and value for the caller to apply in order.
 * The tables hold QList members and are built during static initialisation, so a static
 * initialiser in another file must not rely on them.
 */
#include "shipments/PickedShipmentCopy.h"

#include "shipments/ShipmentCodes.h"

namespace shipments {

namespace {

using C = PickedShipmentCopy::Column;

// A single shipment dispatched: the warehouse weight and packages become both the
// gross and packages and the warehouse values of the dispatch.
const C SingleDispatch[] = {
    {"ID_UVOZ", {"ID_UVOZNIK1"}},
    {"ID_KORIS", {"ID_KORISNIK1"}},
    {"ID_OTPR", {"ID_OTPREMNIK1"}},
    {"ID_POSILJ", {"ID_POSILJALAC1"}},
    {"ID_INOOTPR", {"ID_INOOTPREMNIK1"}},
    {"SKLBRUTTO", {"sklbrutto1", "BRUTTO1"}},
    {"ID_PARIT", {"PARITET_SIF1"}},
    {"OPIPARIT", {"PARITET_TXT1"}},
    {"SIGNO", {"Signo1"}},
    {"FAKVRIPOS", {"fakvripos"}},
    {"ID_SCHOBR", {"SCHEMA_OBR1"}},
    {"OBR_KG", {"OBR_KG1"}},
    {"LADE_M", {"LADE_M1"}},
    {"NAPOMENA", {"NAPOMENA1"}},
    {"OPIROBE", {"OPISROBE1"}},
    {"SKLBRKOL", {"sklbrkol1", "BROJKOLETA1"}},
    {"OPIKOLETA", {"OPISKOLETA1"}},
    {"POPR_DOK", {"POPR_DOK1"}},
    {"ID_CI_CARIN", {"CI_CARINJENJA_SIF1"}},
};

// An air shipment exported: no weights, packages or measures (its header gives them).
const C AirExport[] = {
    {"ID_UVOZ", {"ID_UVOZNIK1"}},
    {"ID_KORIS", {"ID_KORISNIK1"}},
    {"ID_OTPR", {"ID_OTPREMNIK1"}},
    {"ID_POSILJ", {"ID_POSILJALAC1"}},
    {"ID_INOOTPR", {"ID_INOOTPREMNIK1"}},
    {"ID_PARIT", {"PARITET_SIF1"}},
    {"OPIPARIT", {"PARITET_TXT1"}},
    {"SIGNO", {"Signo1"}},
    {"FAKVRIPOS", {"fakvripos"}},
    {"ID_SCHOBR", {"SCHEMA_OBR1"}},
    {"NAPOMENA", {"NAPOMENA1"}},
    {"OPIROBE", {"OPISROBE1"}},
    {"OPIKOLETA", {"OPISKOLETA1"}},
    {"POPR_DOK", {"POPR_DOK1"}},
    {"ID_CI_CARIN", {"CI_CARINJENJA_SIF1"}},
};

// A single shipment of a consolidated dispatch: as the single dispatch, with the
// delivery terms also under "PARIT".
const C ConsolidatedDispatch[] = {
    {"ID_UVOZ", {"ID_UVOZNIK1"}},
    {"ID_KORIS", {"ID_KORISNIK1"}},
    {"ID_OTPR", {"ID_OTPREMNIK1"}},
    {"ID_POSILJ", {"ID_POSILJALAC1"}},
    {"ID_INOOTPR", {"ID_INOOTPREMNIK1"}},
    {"ID_CI_CARIN", {"CI_CARINJENJA_SIF1"}},
    {"SKLBRUTTO", {"sklbrutto1", "BRUTTO1"}},
    {"SKLBRKOL", {"sklbrkol1", "BROJKOLETA1"}},
    {"ID_PARIT", {"PARITET_SIF1"}},
    {"PARIT", {"PARITET_SIF1"}},
    {"OPIPARIT", {"PARITET_TXT1"}},
    {"SIGNO", {"Signo1"}},
    {"OPIROBE", {"OPISROBE1"}},
    {"OPIKOLETA", {"OPISKOLETA1"}},
    {"OBR_KG", {"OBR_KG1"}},
    {"LADE_M", {"LADE_M1"}},
    {"NAPOMENA", {"NAPOMENA1"}},
    {"POPR_DOK", {"POPR_DOK1"}},
    {"FAKVRIPOS", {"fakvripos"}},
    {"ID_SCHOBR", {"SCHEMA_OBR1"}},
};

} // namespace

std::span<const PickedShipmentCopy::Column> PickedShipmentCopy::consolidatedDispatch()
{
    return ConsolidatedDispatch;
}

std::span<const PickedShipmentCopy::Column> PickedShipmentCopy::singleDispatch()
{
    return SingleDispatch;
}

// Relative to singleDispatch this leaves out SKLBRUTTO, SKLBRKOL, OBR_KG and LADE_M, so the boxes
// of those columns get no copy.
std::span<const PickedShipmentCopy::Column> PickedShipmentCopy::airExport()
{
    return AirExport;
}

std::span<const PickedShipmentCopy::Column> PickedShipmentCopy::table(QStringView formSet)
{
    // The lookup maps the caller's name to the form set's id, and the ids below are then compared
    // exactly.
    const ShipmentFormSetInfo* fs = ShipmentCodes::formSet(formSet);
    if (!fs)
        return {};
    const QLatin1StringView id(fs->id);
    if (id == QLatin1StringView("pojpos_iz"))
        return SingleDispatch;
    if (id == QLatin1StringView("awbpos_iz"))
        return AirExport;
    // ID_PARIT and PARIT both go to PARITET_SIF1; if a result set has both, the column further
    // right is applied last and its value stands.
    if (id == QLatin1StringView("izbpos_z"))
        return ConsolidatedDispatch;
    // A known form set without a table ends like an unknown name, with an empty span, and copies
    // then returns nothing.
    return {};
}

QList<PickedShipmentCopy::Copy> PickedShipmentCopy::copies(std::span<const Column> table,
                                                           const framework::ValueArray& laData)
{
    QList<Copy> out;
    // The result set drives the outer loop, so reordering a table does not change the order of the
    // copies, and with it the order in which the boxes run their rules.
    for (int col = 0; col < laData.cols(); ++col) {
        const platform::Value& name = laData.at(0, col);
        // A column without a name is skipped before row 1 is read, so the empty set, which has no
        // names, never reaches its values.
        if (!name.isText() || name.text().trimmed().isEmpty())
            continue;
        const QString n = name.text().trimmed();
        for (const Column& c : table) {
            if (n.compare(QLatin1StringView(c.column), Qt::CaseInsensitive) != 0)
                continue;
            // One column can feed several boxes: in a single dispatch a SKLBRUTTO of 120 gives
            // sklbrutto1 = 120 and then BRUTTO1 = 120.
            for (const char* box : c.boxes)
                out.append({QString::fromLatin1(box), laData.at(1, col)});
            // The first table entry of a name is the only one used, so a further box belongs in
            // that entry's list, not in a second entry.
            break;
        }
    }
    return out;
}

} // namespace shipments
