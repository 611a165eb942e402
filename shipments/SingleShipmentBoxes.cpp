/*
 * Holds the box tables of the shipment data forms as constant groups of rows and joins them into
 * one list for road and sea and one for air. The order of the groups, and of the rows in a group,
 * is the order of the finished list, and a row without a caption depends on the row before it.
 * Other forms can take a single group and move a copy of it to another page and column. Counter
 * rows name a block and a cell, which are looked up in the table of blocks.
 */
#include "shipments/SingleShipmentBoxes.h"

#include <cstring>

namespace shipments {

namespace {

using R = ShipmentBoxRow;
using K = ShipmentBoxRow::Kind;

// Shared by the weight and measure rows, so a change here widens or narrows all of them at once:
// eight digits before the point and two after it.
constexpr const char* Money = "99,999,999.99";

// The position of a heading is the cell number that the rows use: in "counters", cell 2 stands
// under "Skladište". A null pair fills the unused columns. The name hdrPrijavljeno occurs in two
// blocks, which do not meet on one form because the road list takes Counters and the air list
// takes Declared.
const ShipmentBoxBlock Blocks[] = {
    {"counters", {{"hdrPrijavljeno", "Prijavljeno"}, {"hdrPristiglo", "Pristiglo"}, {"hdrSkladiste", "Skladište"}}},
    {"weights", {{"hdrRobaPristiglo", "Pristiglo"}, {"hdrIstovariti", "Istovariti"}, {nullptr, nullptr}}},
    {"declared", {{"hdrPrijavljeno", "Prijavljeno"}, {nullptr, nullptr}, {nullptr, nullptr}}},
};

// The groups of rows the two forms are made of, in the order they stand.
const R Mark[] = {
    {0, 0, "OZNDOK1", "Id pošiljke:", "pojpos_z.id_pojpos", "", ""},
    {0, 0, "Xtxtbase1", nullptr, "zbpos_z.zbirpos_id", "", "", K::Text, R::ReadOnly | R::DocumentMark},
};
// The last text of a row names its rule, and an empty one means that the box has none. A rule may
// carry an argument in brackets, as PartnerBox(prev_tx) does below.
const R Position[] = {
    {1, 0, "POZICIJA1", "Pozicija:", "zbpos_z.pozicija", "", "PositionBox"},
    {1, 0, "DATUM_IZRADE1", "Datum_izrade:", "zbpos_z.datum_izrade", "", ""},
};
// The air group uses the same box names and header fields under other captions, so a form may hold
// one of the two groups but not both. VOZILO_REGBR_PRIK1 has no caption and must stay directly
// after VOZILO_REGBR1 to stand beside it.
const R RoadTransport[] = {
    {1, 0, "prev_id1", "Prijevoznik:", "zbpos_z.prev_id", "", "PartnerBox(prev_tx)"},
    {1, 0, "grsped_id1", "Gran. šped.:", "zbpos_z.grsped_id", "", "PartnerBox(grsped_tx)"},
    {1, 0, "INOSPED_ID1", "ID ino špedicije:", "zbpos_z.inosped_id", "", "ForeignForwarderBox"},
    {1, 0, "INOSPED_POZICIJA1", "Ino pozicija:", "zbpos_z.inosped_pozicija", "", ""},
    {1, 0, "VOZILO_VRSTA_ID1", "Vrsta vozila:", "zbpos_z.vozilo_vrsta_id", "", ""},
    {1, 0, "VOZILO_REGBR1", "Reg. br.:", "zbpos_z.vozilo_regbr", "", ""},
    {1, 0, "VOZILO_REGBR_PRIK1", nullptr, "zbpos_z.vozilo_regbr_prik", "", ""},
};
// The airline, the house waybill, the transport code and the master waybill in two parts.
const R AirTransport[] = {
    {1, 0, "INOSPED_ID1", "ID ino špedicije:", "zbpos_z.inosped_id", "", "ForeignForwarderBox"},
    {1, 0, "prev_id1", "Avio kompanija:", "zbpos_z.prev_id", "", "PartnerBox(prev_tx)"},
    {1, 0, "INOSPED_POZICIJA1", "HAWB:", "zbpos_z.inosped_pozicija", "", ""},
    {1, 0, "VOZILO_VRSTA_ID1", "Šifra prometa:", "zbpos_z.vozilo_vrsta_id", "", ""},
    {1, 0, "VOZILO_REGBR1", "MAWB:", "zbpos_z.vozilo_regbr", "XXXX", ""},
    {1, 0, "VOZILO_REGBR_PRIK1", nullptr, "zbpos_z.vozilo_regbr_prik", "", ""},
};
// The second row has no caption and belongs beside the first, so the two must stay together and in
// this order.
const R TransitDocument[] = {
    {1, 0, "VRSTA_PROVOZNOG_DOKUMENTA1", "Provozni dokument", "zbpos_z.vrsta_provoznog_dokumenta", "", ""},
    {1, 0, "oznaka_provoznog_dokumenta", nullptr, "zbpos_z.oznaka_provoznog_dokumenta", "", ""},
};
// Each line of the block starts with a captioned row in cell 0, and the rows without a caption
// after it fill the next cells. Koleta, for example, runs through cells 0, 1 and 2 as declared,
// arrived and warehouse, while Pošiljki stops at cell 1. The kind, flags and status text are
// written out only because block and cell come after them in the row.
const R Counters[] = {
    {1, 1, "PRIJAVLJENO_POSILJKI1", "Pošiljki", "zbpos_z.prijavljeno_posiljki", "999999", "", K::Text, R::None, "",
     "counters", 0},
    {1, 1, "PRISTIGLO_POSILJKI1", nullptr, "zbpos_z.pristiglo_posiljki", "999999", "", K::Text, R::None, "",
     "counters", 1},
    {1, 1, "PRIJAVLJENO_KOLETA1", "Koleta", "zbpos_z.prijavljeno_koleta", "999999", "", K::Text, R::None, "",
     "counters", 0},
    {1, 1, "PRISTIGLO_KOLETA1", nullptr, "zbpos_z.pristiglo_koleta", "999999", "", K::Text, R::None, "",
     "counters", 1},
    {1, 1, "SKLADISTE_KOLETA1", nullptr, "zbpos_z.sklbrkol", "999999", "", K::Text, R::None, "", "counters", 2},
    {1, 1, "PRIJAVLJENO_BRUTTO1", "Brutto", "zbpos_z.prijavljeno_brutto", Money, "", K::Text, R::None, "",
     "counters", 0},
    {1, 1, "PRISTIGLO_BRUTTO1", nullptr, "zbpos_z.pristiglo_brutto", Money, "", K::Text, R::None, "",
     "counters", 1},
    {1, 1, "SKLADISTE_BRUTTO1", nullptr, "zbpos_z.sklbrutto", Money, "", K::Text, R::None, "", "counters", 2},
};
// Only the declared quantities are typed on the air form; the declared packages
// take the five digits of the shipment's brkoleta.
const R Declared[] = {
    {1, 1, "PRIJAVLJENO_POSILJKI1", "Pošiljki", "zbpos_z.prijavljeno_posiljki", "999999", "", K::Text, R::None, "",
     "declared", 0},
    {1, 1, "PRIJAVLJENO_BRUTTO1", "Brutto", "zbpos_z.prijavljeno_brutto", Money, "", K::Text, R::None, "",
     "declared", 0},
    {1, 1, "PRISTIGLO_KOLETA1", "Koleta", "zbpos_z.prijavljeno_koleta", "99999", "", K::Text, R::None, "",
     "declared", 0},
};
// The customs boxes; on the air form their rules also fill the declaration.
const R Customs[] = {
    {1, 1, "CI_GRANICA_SIFRA1", "Granična CI:", "zbpos_z.ci_granica_id", "", "CustomsBox"},
    {1, 1, "CI_GR_KONTBR1", "Broj prijave", "zbpos_z.ci_gr_kontbr", "", "CustomsBox"},
    {1, 1, "CI_GR_DATUM1", "Datum prelaska", "zbpos_z.ci_gr_datum", "", "CustomsBox"},
    {1, 1, "CI_PRIJAVE_SIFRA1", "CI prijave", "zbpos_z.ci_prijave_id", "", "CustomsBox"},
    {1, 1, "CI_PR_KONTBR1", "Broj prijave", "zbpos_z.ci_pr_kontbr", "", "CustomsBox"},
    {1, 1, "CI_PR_DATUM1", "Datum prijave", "zbpos_z.ci_pr_datum", "", "CustomsBox"},
};
// From here the boxes stand on page 2 and edit the shipment row pojpos_z, whereas the groups of
// page 1 edit the header row zbpos_z.
const R Parties[] = {
    {2, 0, "ID_UVOZNIK1", "Uvoznik:", "pojpos_z.id_uvoz", "", "ImporterBox"},
    {2, 0, "ID_KORISNIK1", "Korisnik:", "pojpos_z.id_koris", "", "PartnerBox(tx_koris)"},
    {2, 0, "ID_OTPREMNIK1", "Otpremnik:", "pojpos_z.id_otpr", "", "PartnerBox(tx_otpr)"},
    {2, 0, "ID_POSILJALAC1", "Posiljalac:", "pojpos_z.id_posilj", "", "PartnerBox(tx_posilj)"},
    {2, 0, "ID_INOOTPREMNIK1", "Inootpremnik:", "pojpos_z.id_inootpr", "", ""},
};
const R Clearance[] = {
    {2, 0, "CI_CARINJENJA_SIF1", "CI carinjenja", "pojpos_z.id_ci_carin", "", ""},
};
// OPISKOLETA1 is the one row here with a flag. Its kind has to be given first, since the flags
// follow the kind in the row.
const R GoodsTexts[] = {
    {2, 0, "PARITET_SIF1", "Paritet:", "pojpos_z.id_parit", "", ""},
    {2, 0, "PARITET_TXT1", nullptr, "pojpos_z.opiparit", "", ""},
    {2, 0, "OPISROBE1", "Opisrobe:", "pojpos_z.opirobe", "", "", K::Edit},
    {2, 0, "OPISKOLETA1", "Opis koleta", "pojpos_z.opikoleta", "", "", K::Edit, R::TabOut},
    {2, 0, "Signo1", "Signo:", "pojpos_z.signo", "", "", K::Edit},
};
// Only the Brutto and Kolete lines belong to the "weights" block, with the shipment's own figure
// in cell 0 and the warehouse figure in cell 1. The rows after them name no block and keep cell
// -1. The goods grid edits no single field, so its field is null.
const R Goods[] = {
    {2, 1, "BRUTTO1", "Brutto:", "pojpos_z.brutto", Money, "", K::Text, R::None, "Brutto", "weights", 0},
    {2, 1, "sklbrutto1", nullptr, "pojpos_z.sklbrutto", Money, "", K::Text, R::None, "Brutto", "weights", 1},
    {2, 1, "BROJKOLETA1", "Kolete:", "pojpos_z.brkoleta", "99999", "", K::Text, R::None, "", "weights", 0},
    {2, 1, "sklbrkol1", nullptr, "pojpos_z.sklbrkol", "99999", "", K::Text, R::None, "", "weights", 1},
    {2, 1, "OBR_KG1", "Obr. kg.:", "pojpos_z.obr_kg", Money, ""},
    {2, 1, "volumen1", "Volumen :", "pojpos_z.volumen", Money, ""},
    {2, 1, "LADE_M1", "Lade_m:", "pojpos_z.lade_m", Money, ""},
    {2, 1, "ADR1", "ADR", "pojpos_z.adr", "", "", K::Check},
    {2, 1, "fakvripos", "Vrijednost:", nullptr, "", "", K::GoodsGrid},
    {2, 1, "NAPOMENA1", "Napomena:", "pojpos_z.napomena", "", "", K::Edit},
    {2, 1, "POPR_DOK1", "Popratni dokumenti:", "pojpos_z.popr_dok", "", "", K::Edit},
};
// No weights, measures or ADR on the air form.
const R AirGoods[] = {
    {2, 1, "fakvripos", "Vrijednost:", nullptr, "", "", K::GoodsGrid},
    {2, 1, "NAPOMENA1", "Napomena:", "pojpos_z.napomena", "", "", K::Edit},
    {2, 1, "POPR_DOK1", "Popr_dok:", "pojpos_z.popr_dok", "", "", K::Edit},
};
// The caption of the grid is empty rather than null, which gives it a row of its own; null would
// put it beside the box before it.
const R Charges[] = {
    {3, 0, "obracun", "", nullptr, "", "", K::ChargeGrid},
    {3, 0, "SCHEMA_OBR1", "Shema obračuna:", "pojpos_z.id_schobr", "", "SchemeBox"},
};

// Copies the rows of the groups one after another. The texts in the rows are still pointers to
// literals, so the copies stay valid for the whole run.
QList<ShipmentBoxRow> joined(std::initializer_list<std::span<const R>> groups)
{
    QList<ShipmentBoxRow> out;
    for (std::span<const R> g : groups)
        out.append(QList<ShipmentBoxRow>(g.begin(), g.end()));
    return out;
}

} // namespace

const QList<ShipmentBoxRow>& SingleShipmentBoxes::roadAndSea()
{
    // Built on the first call and kept, so the reference handed out stays valid and every form
    // reads the same list. Changes for one form must be made on a copy.
    static const QList<ShipmentBoxRow> rows = joined(
        {Mark, Position, RoadTransport, TransitDocument, Counters, Customs, Parties, Clearance, GoodsTexts, Goods,
         Charges});
    return rows;
}

const QList<ShipmentBoxRow>& SingleShipmentBoxes::air()
{
    // Differs from the road and sea list in three places: AirTransport, Declared and AirGoods
    // stand where RoadTransport, Counters and Goods stand there. A change to one of the other
    // groups reaches both lists.
    static const QList<ShipmentBoxRow> rows =
        joined({Mark, Position, AirTransport, TransitDocument, Declared, Customs, Parties, Clearance, GoodsTexts,
                AirGoods, Charges});
    return rows;
}

// Gives a view of the constant table itself, without a copy. Where road and air differ, the group
// is the road one; the mark rows and the air groups have no entry in the enum.
std::span<const ShipmentBoxRow> SingleShipmentBoxes::group(Group g)
{
    switch (g) {
    case Group::Position: return Position;
    case Group::RoadTransport: return RoadTransport;
    case Group::TransitDocument: return TransitDocument;
    case Group::Counters: return Counters;
    case Group::Customs: return Customs;
    case Group::Parties: return Parties;
    case Group::Clearance: return Clearance;
    case Group::GoodsTexts: return GoodsTexts;
    case Group::Goods: return Goods;
    case Group::Charges: return Charges;
    }
    // Reached only with a value outside the enum, which gives an empty view.
    return {};
}

// Works on a copy, so the shared tables keep their own places. Block, cell and order are
// untouched: a row moved from page 2, column 1 to page 1, column 0 still stands beside the same
// neighbour or under the same heading.
QList<ShipmentBoxRow> SingleShipmentBoxes::at(std::span<const ShipmentBoxRow> rows, int page, int column)
{
    QList<ShipmentBoxRow> out(rows.begin(), rows.end());
    for (ShipmentBoxRow& r : out) {
        r.page = page;
        r.column = column;
    }
    return out;
}

std::span<const ShipmentBoxBlock> SingleShipmentBoxes::blocks()
{
    return Blocks;
}

// The comparison is exact, letter case included. A null name, as in the rows outside a block, and
// an unknown name both give null. The pointer leads into the constant table and must not be
// deleted.
const ShipmentBoxBlock* SingleShipmentBoxes::block(const char* name)
{
    if (!name)
        return nullptr;
    for (const ShipmentBoxBlock& b : Blocks)
        if (std::strcmp(b.name, name) == 0)
            return &b;
    return nullptr;
}

} // namespace shipments
