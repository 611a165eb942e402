#include "shipments/ConsolidatedBoxes.h"

namespace shipments {

namespace {

using R = ShipmentBoxRow;
using G = SingleShipmentBoxes::Group;

const R HeaderMark[] = {
    {1, 0, "OZNDOK1", "Id pošiljke:", "zbpos_z.zbirpos_id", "", ""},
};
// The dispatch: the driver beside the carrier, no border forwarder.
const R DispatchTransport[] = {
    {1, 0, "prev_id1", "Prijevoznik:", "zbpos_z.prev_id", "", "PartnerBox(prev_tx)"},
    {1, 0, "vozac1", "Vozač:", "zbpos_z.vozac_id", "", "DriverBox"},
    {1, 0, "INOSPED_ID1", "ID ino špedicije:", "zbpos_z.inosped_id", "", "ForeignForwarderBox"},
    {1, 0, "INOSPED_POZICIJA1", "Ino pozicija:", "zbpos_z.inosped_pozicija", "", ""},
    {1, 0, "VOZILO_VRSTA_ID1", "Vrsta vozila:", "zbpos_z.vozilo_vrsta_id", "", ""},
    {1, 0, "VOZILO_REGBR1", "Reg. br.:", "zbpos_z.vozilo_regbr", "", ""},
    {1, 0, "VOZILO_REGBR_PRIK1", nullptr, "zbpos_z.vozilo_regbr_prik", "", ""},
};
const R ItemMark[] = {
    {0, 0, "ID_pojpos1", "Id_poš.:", "pojpos_z.id_pojpos", "", ""},
};
const R ForeignPosition[] = {
    {0, 1, "INOSPED_POZICIJA1", "Pozicija:", "pojpos_z.inosped_pozicija", "", ""},
};

QList<ShipmentBoxRow> joined(std::initializer_list<QList<ShipmentBoxRow>> groups)
{
    QList<ShipmentBoxRow> out;
    for (const QList<ShipmentBoxRow>& g : groups)
        out.append(g);
    return out;
}

QList<ShipmentBoxRow> rows(std::span<const R> g)
{
    return QList<ShipmentBoxRow>(g.begin(), g.end());
}

QList<ShipmentBoxRow> group(G g)
{
    return rows(SingleShipmentBoxes::group(g));
}

QList<ShipmentBoxRow> header(std::span<const R> transport)
{
    return joined({rows(HeaderMark), group(G::Position), rows(transport), group(G::TransitDocument),
                   group(G::Counters), group(G::Customs)});
}

QList<ShipmentBoxRow> item(bool foreignPosition)
{
    using S = SingleShipmentBoxes;
    return joined({rows(ItemMark), S::at(S::group(G::Parties), 0, 0),
                   foreignPosition ? rows(ForeignPosition) : QList<ShipmentBoxRow>(),
                   S::at(S::group(G::Clearance), 0, 1), S::at(S::group(G::GoodsTexts), 1, 0),
                   S::at(S::group(G::Goods), 1, 1), S::at(S::group(G::Charges), 2, 0)});
}

} // namespace

const QList<ShipmentBoxRow>& ConsolidatedBoxes::headerReceived()
{
    static const QList<ShipmentBoxRow> t = header(SingleShipmentBoxes::group(G::RoadTransport));
    return t;
}

const QList<ShipmentBoxRow>& ConsolidatedBoxes::headerDispatched()
{
    static const QList<ShipmentBoxRow> t = header(DispatchTransport);
    return t;
}

const QList<ShipmentBoxRow>& ConsolidatedBoxes::itemReceived()
{
    static const QList<ShipmentBoxRow> t = item(true);
    return t;
}

const QList<ShipmentBoxRow>& ConsolidatedBoxes::itemDispatched()
{
    static const QList<ShipmentBoxRow> t = item(false);
    return t;
}

} // namespace shipments
