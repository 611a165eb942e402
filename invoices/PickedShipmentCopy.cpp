/*
 * Holds, for each kind of document, an ordered list of shipment columns with their targets, and
 * copies a picked record along it. Each list is built once, on the first call of its function, and
 * then shared read-only; apply() walks it from front to back. Since setting a box can run a rule
 * that fills other boxes, the position of a column in a list is part of its meaning.
 */
#include "invoices/PickedShipmentCopy.h"

namespace invoices {

using platform::Record;

namespace {

// Only for columns whose box has the same name in lower case, as BRUTTO and brutto; all of them go
// through their boxes. Renamed columns and plain fields have to be appended separately.
PickedShipmentCopy sameNames(std::initializer_list<const char*> columns)
{
    QList<PickedShipmentCopy::Column> out;
    for (const char* c : columns)
        out.append({QString::fromLatin1(c), QString::fromLatin1(c).toLower()});
    return PickedShipmentCopy(out);
}

} // namespace

void PickedShipmentCopy::apply(const Record& picked, RuleBoxes& boxes) const
{
    for (const Column& c : columns_) {
        // Only a missing column is skipped. One that is present but empty is copied and clears
        // what the document had.
        if (!picked.has(c.column))
            continue;
        if (c.into == Into::Box)
            boxes.set(c.target, picked.get(c.column));
        else
            boxes.write(c.target, picked.get(c.column));
    }
}

const PickedShipmentCopy& PickedShipmentCopy::invoice()
{
    static const PickedShipmentCopy copy = [] {
        PickedShipmentCopy c = sameNames({"ID_KORIS", "ID_POSILJ", "ID_UVOZ", "BRUTTO", "ID_PARIT", "OPIPARIT", "OPIROBE",
                                          "BRKOLETA", "OPIKOLETA", "LADE_M", "OBR_KG", "VOLUMEN", "CI_PRIJAVE_ID",
                                          "CI_PR_DATUM", "CI_PR_KONTBR"});
        // FAKVRIPOS is written straight to its field, so no box rule runs for it.
        c.columns_.append({QStringLiteral("FAKVRIPOS"), QStringLiteral("fakvripos"), Into::Field});
        return c;
    }();
    return copy;
}

namespace {

// For a dispatched shipment the two parties change places: ID_KORIS goes into id_posilj and
// ID_POSILJ into id_koris. Either way both are set before ID_UVOZ, so an importer that fills an
// empty consignee finds the shipment's own party already there.
PickedShipmentCopy foreignCopy(bool dispatched)
{
    const auto same = [](const char* c) {
        return PickedShipmentCopy::Column{QString::fromLatin1(c), QString::fromLatin1(c).toLower()};
    };
    const auto field = [](const char* c) {
        return PickedShipmentCopy::Column{QString::fromLatin1(c), QString::fromLatin1(c).toLower(),
                                          PickedShipmentCopy::Into::Field};
    };
    // the bulky goods' loading metres and volume priced by contracts are kept too
    return PickedShipmentCopy({same("BRKOLETA"), same("BRUTTO"), same("CI_PRIJAVE_ID"), same("CI_PR_DATUM"),
                               same("CI_PR_KONTBR"), field("FAKVRIPOS"),
                               {QStringLiteral("ID_KORIS"), dispatched ? QStringLiteral("id_posilj") : QStringLiteral("id_koris")},
                               same("ID_PARIT"),
                               {QStringLiteral("ID_POSILJ"), dispatched ? QStringLiteral("id_koris") : QStringLiteral("id_posilj")},
                               same("ID_UVOZ"), same("INOSPED_POZICIJA"), field("LADE_M"), same("OBR_KG"),
                               same("OPIKOLETA"), same("OPIPARIT"), same("OPIROBE"), same("POZICIJA_KUPCA"),
                               field("VOLUMEN"), same("VOZILO_REGBR"), same("VOZILO_REGBR_PRIK")});
}

} // namespace

const PickedShipmentCopy& PickedShipmentCopy::foreignReceived()
{
    static const PickedShipmentCopy copy = foreignCopy(false);
    return copy;
}

const PickedShipmentCopy& PickedShipmentCopy::foreignDispatched()
{
    static const PickedShipmentCopy copy = foreignCopy(true);
    return copy;
}

const PickedShipmentCopy& PickedShipmentCopy::waybill(bool chargeableWeight)
{
    // The weight is placed right after BRUTTO, not at the end, so both lists keep the same order
    // otherwise. Without it, OBR_KG is not copied at all, not even into a field.
    const auto make = [](bool weight) {
        PickedShipmentCopy c = sameNames({"ID_KORIS", "ID_POSILJ", "ID_UVOZ", "BRUTTO"});
        if (weight)
            c.columns_.append({QStringLiteral("OBR_KG"), QStringLiteral("obr_kg")});
        for (const char* col : {"ID_PARIT", "OPIPARIT", "INOSPED_POZICIJA", "VOZILO_REGBR", "VOZILO_REGBR_PRIK",
                                "CI_PRIJAVE_ID", "CI_PR_DATUM", "CI_PR_KONTBR", "OPIROBE", "BRKOLETA", "OPIKOLETA"})
            c.columns_.append({QString::fromLatin1(col), QString::fromLatin1(col).toLower()});
        // These three come last and bypass the boxes, unlike in invoice(), where LADE_M and
        // VOLUMEN go through theirs.
        for (const char* col : {"FAKVRIPOS", "LADE_M", "VOLUMEN"})
            c.columns_.append({QString::fromLatin1(col), QString::fromLatin1(col).toLower(), Into::Field});
        return c;
    };
    // Both lists are built on the first call, whichever is asked for, and the returned reference
    // stays valid afterwards.
    static const PickedShipmentCopy withWeight = make(true);
    static const PickedShipmentCopy withoutWeight = make(false);
    return chargeableWeight ? withWeight : withoutWeight;
}

const PickedShipmentCopy& PickedShipmentCopy::creditedInvoice()
{
    static const PickedShipmentCopy copy = [] {
        // The columns of invoice() in the same order, with POZICIJA and ID_KUPCA added before
        // FAKVRIPOS. The two lists are separate, so a column added to one must be added to the
        // other where both need it.
        PickedShipmentCopy c = sameNames({"ID_KORIS", "ID_POSILJ", "ID_UVOZ", "BRUTTO", "ID_PARIT", "OPIPARIT", "OPIROBE",
                                          "BRKOLETA", "OPIKOLETA", "LADE_M", "OBR_KG", "VOLUMEN", "CI_PRIJAVE_ID",
                                          "CI_PR_DATUM", "CI_PR_KONTBR", "POZICIJA", "ID_KUPCA"});
        c.columns_.append({QStringLiteral("FAKVRIPOS"), QStringLiteral("fakvripos"), Into::Field});
        return c;
    }();
    return copy;
}

const PickedShipmentCopy& PickedShipmentCopy::deliveryNote()
{
    // All seven go through boxes. The parties keep the order of invoice(), with the importer after
    // the consignee.
    static const PickedShipmentCopy copy =
        sameNames({"ID_KORIS", "ID_POSILJ", "ID_UVOZ", "BRUTTO", "OPIROBE", "BRKOLETA", "OPIKOLETA"});
    return copy;
}

const PickedShipmentCopy& PickedShipmentCopy::calculationSheet()
{
    static const PickedShipmentCopy copy = [] {
        PickedShipmentCopy c = sameNames({"ID_POSILJ", "BRUTTO"});
        // The scheme's box is not named after its column, so sameNames() cannot make this entry;
        // it is appended here to keep its place between the weight and the goods.
        c.columns_.append({QStringLiteral("ID_SCHOBR"), QStringLiteral("ozn_scheme")});
        for (const char* col : {"OPIROBE", "BRKOLETA", "OPIKOLETA"})
            c.columns_.append({QString::fromLatin1(col), QString::fromLatin1(col).toLower()});
        return c;
    }();
    return copy;
}

} // namespace invoices
