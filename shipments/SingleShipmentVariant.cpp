#include "shipments/SingleShipmentVariant.h"

namespace shipments {

namespace {

using V = SingleShipmentVariant;
using C = V::Copy;
using B = V::BoxChange;
constexpr V::Row S = V::Row::Shipment;
constexpr V::Row H = V::Row::Header;

// Every copy is made on every save, from the values the rows hold, after the
// shipment's link has named its header; in groups, in the order the groups stand.
const C DocumentMark[] = {
    {H, "zbirpos_id", S, "id_pojpos", false},
};
// The header's arrived and warehouse counters from the shipment's weights and packages.
const C ShipmentCounters[] = {
    {H, "pristiglo_brutto", S, "brutto", false},
    {H, "pristiglo_koleta", S, "brkoleta", true},
    {H, "sklbrutto", S, "sklbrutto", false},
    {H, "sklbrkol", S, "sklbrkol", true},
};
const C Declaration[] = {
    {S, "ci_pr_kontbr", H, "ci_pr_kontbr", false},
    {S, "ci_pr_datum", H, "ci_pr_datum", false},
    {S, "ci_prijave_id", H, "ci_prijave_id", false},
    {S, "ci_prijave_tx", H, "ci_prijave_tx", false},
};
// The registrations (the air waybill) and the foreign position (the house waybill).
const C Vehicles[] = {
    {S, "vozilo_regbr", H, "vozilo_regbr", false},
    {S, "vozilo_regbr_prik", H, "vozilo_regbr_prik", false},
    {S, "inosped_pozicija", H, "inosped_pozicija", false},
};
// The air forms: the header's arrived and warehouse counters from the declared
// ones, then the shipment's weights and packages from the header.
const C DeclaredCounters[] = {
    {H, "pristiglo_brutto", H, "prijavljeno_brutto", false},
    {H, "pristiglo_koleta", H, "prijavljeno_koleta", false},
    {H, "pristiglo_posiljki", H, "prijavljeno_posiljki", false},
    {H, "sklbrutto", H, "prijavljeno_brutto", false},
    {H, "sklbrkol", H, "prijavljeno_koleta", false},
    {S, "brutto", H, "pristiglo_brutto", false},
    {S, "brkoleta", H, "pristiglo_koleta", false},
    {S, "sklbrutto", H, "sklbrutto", false},
    {S, "sklbrkol", H, "sklbrkol", false},
};

const std::span<const C> SingleReceived[] = {DocumentMark, ShipmentCounters, Declaration, Vehicles};
// No document mark, no registrations or foreign position copied down.
const std::span<const C> SingleDispatched[] = {ShipmentCounters, Declaration};
const std::span<const C> Air[] = {DocumentMark, Vehicles, Declaration, DeclaredCounters};

const B SingleDispatchBoxes[] = {
    {"OZNDOK1", nullptr, nullptr, "PickedShipmentBox(pojpos_iz)"},
    {"ID_UVOZNIK1", nullptr, nullptr, "ImporterBox(NOFORWARDER)"},
    {"hdrPrijavljeno", "Odjavljeno", nullptr, nullptr},
    {"hdrPristiglo", "Otpremljeno", nullptr, nullptr},
};
const B AirExportBoxes[] = {
    {"OZNDOK1", nullptr, nullptr, "PickedShipmentBox(awbpos_iz)"},
    {"ID_UVOZNIK1", "Izvoznik:", nullptr, "ImporterBox(NOFORWARDER)"},
    {"ID_KORISNIK1", "Pošiljatelj:", nullptr, nullptr},
    {"ID_POSILJALAC1", "Primatelj:", nullptr, nullptr},
    {"hdrPrijavljeno", "Odjavljeno", nullptr, nullptr},
    {"VOZILO_REGBR1", "MAWB :", nullptr, nullptr},
    {"PRISTIGLO_KOLETA1", nullptr, "PRIJAVLJENO_KOLETA1", nullptr},
};

const V Variants[] = {
    // formSet, link, air, headerUnderShipment,
    // adds, addKind, arrived, declared, positionMark, ownMark, airDefaults,
    // copies, refreshAfterSave, headerDelete,
    // multiform, statusKeys, maximised, documentMark, forwarderWidth, boxChanges
    {"pojpos_ul", V::Link::Received, false, false,
     true, true, true, true, "", false, false,
     SingleReceived, false, V::HeaderDelete::ByRule,
     true, false, false, false, 4, {}},
    {"pojpos_iz", V::Link::Dispatch, false, false,
     true, true, true, false, "", false, false,
     SingleDispatched, true, V::HeaderDelete::ByRule,
     true, false, false, false, 4, SingleDispatchBoxes},
    {"posiljke", V::Link::Either, false, false,
     true, false, true, false, "", true, false,
     {}, false, V::HeaderDelete::OwnUnlessConsolidated,
     false, true, true, true, 4, {}},
    {"awbpos_uv", V::Link::Received, true, true,
     true, true, true, true, "-I", false, true,
     Air, false, V::HeaderDelete::ByRule,
     true, false, false, false, 3, {}},
    {"awbpos_iz", V::Link::Dispatch, true, true,
     true, true, true, false, "-E", false, true,
     Air, true, V::HeaderDelete::ByRule,
     true, false, false, false, 3, AirExportBoxes},
    {"awbposiljke", V::Link::Either, true, false,
     false, false, false, false, "", false, false,
     {}, false, V::HeaderDelete::OwnHeader,
     true, true, false, false, 4, {}},
};

} // namespace

const ShipmentFormSetInfo& SingleShipmentVariant::info() const
{
    return *ShipmentCodes::formSet(QString::fromLatin1(formSet));
}

QStringList SingleShipmentVariant::linkFields() const
{
    switch (link) {
    case Link::Received: return {QStringLiteral("uq_iduzbpos")};
    case Link::Dispatch: return {QStringLiteral("uq_idizbpos")};
    case Link::Either: break;
    }
    return {QStringLiteral("uq_iduzbpos"), QStringLiteral("uq_idizbpos")};
}

QString SingleShipmentVariant::addLinkField() const
{
    return linkFields().constFirst();
}

std::span<const SingleShipmentVariant> SingleShipmentVariant::table()
{
    return Variants;
}

const SingleShipmentVariant* SingleShipmentVariant::of(QStringView formSet)
{
    const ShipmentFormSetInfo* fs = ShipmentCodes::formSet(formSet);
    if (!fs)
        return nullptr;
    for (const SingleShipmentVariant& v : Variants)
        if (QLatin1StringView(v.formSet) == QLatin1StringView(fs->id))
            return &v;
    return nullptr;
}

} // namespace shipments
