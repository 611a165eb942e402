#include "invoices/PickedShipmentCopy.h"

namespace invoices {

using platform::Record;

namespace {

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
        c.columns_.append({QStringLiteral("FAKVRIPOS"), QStringLiteral("fakvripos"), Into::Field});
        return c;
    }();
    return copy;
}

const PickedShipmentCopy& PickedShipmentCopy::deliveryNote()
{
    static const PickedShipmentCopy copy =
        sameNames({"ID_KORIS", "ID_POSILJ", "ID_UVOZ", "BRUTTO", "OPIROBE", "BRKOLETA", "OPIKOLETA"});
    return copy;
}

const PickedShipmentCopy& PickedShipmentCopy::calculationSheet()
{
    static const PickedShipmentCopy copy = [] {
        PickedShipmentCopy c = sameNames({"ID_POSILJ", "BRUTTO"});
        c.columns_.append({QStringLiteral("ID_SCHOBR"), QStringLiteral("ozn_scheme")});
        for (const char* col : {"OPIROBE", "BRKOLETA", "OPIKOLETA"})
            c.columns_.append({QString::fromLatin1(col), QString::fromLatin1(col).toLower()});
        return c;
    }();
    return copy;
}

} // namespace invoices
