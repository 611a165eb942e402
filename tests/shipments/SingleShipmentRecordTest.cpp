// What the single and air form sets write into a shipment row and its own header
// when a shipment is added and saved, per variant, without a screen.

#include "shipments/SingleShipmentRecord.h"

#include <gtest/gtest.h>

#include <cstring>

using platform::Decimal;
using platform::Record;
using platform::Value;
using shipments::SingleShipmentRecord;
using shipments::SingleShipmentVariant;

namespace {

// The name must be one that `of` knows. An unknown one is reported with its text, but that check
// does not end the test, and the pointer is dereferenced right after it to give callers a plain
// reference.
const SingleShipmentVariant& variant(const char* name)
{
    const SingleShipmentVariant* v = SingleShipmentVariant::of(QString::fromLatin1(name));
    EXPECT_NE(v, nullptr) << name;
    return *v;
}

// The record holds just the fields listed, and a field left out stays absent rather than empty.
// BrowserMarkFollowsThePositionOfTheNewHeader depends on that difference when it asks the header
// whether a field exists.
Record row(const QList<std::pair<const char*, Value>>& fields)
{
    Record r;
    for (const auto& [name, value] : fields)
        r.set(QString::fromLatin1(name), value);
    return r;
}

// Numbers are rendered through Decimal and other values by their own text. A field the record
// lacks reads as an empty string, which the add test uses for prijavljeno_posiljki. Dates are read
// with date() instead.
std::string text(const Record& r, const char* field)
{
    const Value v = r.get(QString::fromLatin1(field));
    return v.isNumber() ? v.number().toString().toStdString() : v.text().toStdString();
}

// A saved shipment and its header as the form shows them before a save.
Record shipmentRow()
{
    // The weights and package counts differ from every figure in headerRow, and the transport and
    // declaration fields start as "OLD" or as a 2020 date. After a save the value alone therefore
    // tells whether a field was kept or copied.
    return row({{"uq_id", "P1"}, {"uq_iduzbpos", ""}, {"uq_idizbpos", ""}, {"item_id", ""}, {"oper_id", ""},
                {"oper_sign", 0}, {"logstatcode", ""}, {"id_pojpos", "ALPE-24-7"},
                {"brutto", Value(*Decimal::parse(u"1250.50"))}, {"brkoleta", 12},
                {"sklbrutto", Value(*Decimal::parse(u"1000.00"))}, {"sklbrkol", 10}, {"vozilo_regbr", "OLD"},
                {"vozilo_regbr_prik", "OLD"}, {"inosped_pozicija", "OLD"}, {"ci_pr_kontbr", "OLD"},
                {"ci_pr_datum", QDate(2020, 1, 1)}, {"ci_prijave_id", "OLD"}, {"ci_prijave_tx", "OLD"}});
}

Record headerRow()
{
    // The 99s sit in fields that every saving form set overwrites, so one that survives shows a
    // missing write. pristiglo_posiljki starts at 9, unlike the declared 2, because the ground
    // form sets keep it and the air ones replace it.
    return row({{"uq_id", "H1"}, {"item_id", ""}, {"oper_id", ""}, {"oper_sign", 0}, {"logstatcode", "030"},
                {"zbirpos_id", "OLD"}, {"pozicija", "ALPE-24-7"}, {"vozilo_regbr", "RI-1"},
                {"vozilo_regbr_prik", "RI-2"}, {"inosped_pozicija", "HAWB-9"},
                {"ci_pr_kontbr", "10006/ABC/   123/2024"}, {"ci_pr_datum", QDate(2024, 3, 4)},
                {"ci_prijave_id", "10006"}, {"ci_prijave_tx", "Zagreb"}, {"prijavljeno_posiljki", 2},
                {"prijavljeno_koleta", 7}, {"prijavljeno_brutto", Value(*Decimal::parse(u"120.50"))},
                {"pristiglo_posiljki", 9}, {"pristiglo_koleta", 99}, {"pristiglo_brutto", 99}, {"sklbrkol", 99},
                {"sklbrutto", 99}});
}

} // namespace

// prepare comes first and stamps the shipment's kind and direction, which the browser posiljke
// leaves empty. afterAdd then links the two rows, counts the shipment in the header and writes the
// marks.
TEST(SingleShipmentRecordTest, AddSetsLinksCountersMarksAndAirDefaults)
{
    struct Case {
        const char* formSet;
        const char* kind;          // item_id after prepare ("" untouched)
        const char* direction;
        const char* link;          // the field that names the new header
        const char* arrived;       // the header's counts after the add
        const char* declared;
        const char* position;      // the header's position after the add
        const char* mark;          // the shipment's id_pojpos
        bool airDefaults;
    } cases[] = {
        {"pojpos_ul", "POJPOS", "ULAZ", "uq_iduzbpos", "1", "1", "", "", false},
        {"pojpos_iz", "POJPOS", "IZLAZ", "uq_idizbpos", "1", "", "", "", false},
        {"posiljke", "", "", "uq_iduzbpos", "1", "", "", "/ 1", false},
        {"awbpos_uv", "AWBPOS", "ULAZ", "uq_iduzbpos", "1", "1", "            -I      ", "", true},
        {"awbpos_iz", "AWBPOS", "IZLAZ", "uq_idizbpos", "1", "", "            -E      ", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formSet);
        const SingleShipmentVariant& v = variant(c.formSet);
        Record shipment = row({{"item_id", ""}, {"oper_id", ""}, {"uq_iduzbpos", ""}, {"uq_idizbpos", ""},
                               {"id_pojpos", ""}});
        // The header has no prijavljeno_posiljki, so a "1" read there later was written by
        // afterAdd. The incoming form sets write it; the outgoing ones and the browser leave it
        // reading as empty.
        Record header = row({{"uq_id", "NEWHDR0001"}, {"pozicija", ""}, {"pristiglo_posiljki", 0}});
        SingleShipmentRecord::prepare(v, shipment);
        EXPECT_EQ(text(shipment, "item_id"), c.kind);
        EXPECT_EQ(text(shipment, "oper_id"), c.direction);
        const QList<SingleShipmentRecord::BoxEntry> boxes = SingleShipmentRecord::afterAdd(v, shipment, header);
        EXPECT_EQ(text(shipment, c.link), "NEWHDR0001");
        // An incoming shipment names its header in uq_iduzbpos and an outgoing one in uq_idizbpos.
        // The other field must stay empty, or the row would point to a header on both sides. The
        // browser links as incoming.
        for (const char* other : {"uq_iduzbpos", "uq_idizbpos"})
            if (std::strcmp(other, c.link) != 0)
                EXPECT_EQ(text(shipment, other), "") << other;
        EXPECT_EQ(text(header, "pristiglo_posiljki"), c.arrived);
        EXPECT_EQ(text(header, "prijavljeno_posiljki"), c.declared);
        EXPECT_EQ(text(header, "pozicija"), c.position);
        EXPECT_EQ(text(shipment, "id_pojpos"), c.mark);
        // The air defaults come back as entries for boxes, and SingleShipmentRulesTest sees the
        // same two values arrive in the form. The lists are compared in order, so the border
        // office must come before the transport code.
        const QList<SingleShipmentRecord::BoxEntry> defaults = {{"CI_GRANICA_SIFRA1", Value("41017")},
                                                                {"VOZILO_VRSTA_ID1", Value("40")}};
        EXPECT_EQ(boxes, c.airDefaults ? defaults : QList<SingleShipmentRecord::BoxEntry>());
    }
}

// Each result has 20 characters: the first 12 of the position, padded with blanks if shorter, then
// the two characters of the mark, then six more, cut or padded. In ABCDEFGHIJKLMNOPQRSTUVW the
// mark replaces M and N, O to T stay in place, and U, V and W drop off the end.
TEST(SingleShipmentRecordTest, MarkInThePositionKeepsTheOtherCharacters)
{
    struct Case {
        const char* position;
        const char* mark;
        const char* result;
    } cases[] = {
        {"", "-I", "            -I      "},
        {"ALP-23-00001", "-I", "ALP-23-00001-I      "},
        {"ALP-23-00001XY/7", "-E", "ALP-23-00001-E/7    "},
        {"ABCDEFGHIJKLMNOPQRSTUVW", "-I", "ABCDEFGHIJKL-IOPQRST"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SingleShipmentRecord::positionWithMark(QString::fromLatin1(c.position), QString::fromLatin1(c.mark))
                      .toStdString(),
                  c.result);
}

// The mark is the header's position without its outer blanks, followed by "/ 1", so an empty
// position gives just "/ 1" as in the add test. The header starts without pristiglo_posiljki, and
// a missing count still becomes 1.
TEST(SingleShipmentRecordTest, BrowserMarkFollowsThePositionOfTheNewHeader)
{
    Record shipment = row({{"id_pojpos", ""}, {"uq_iduzbpos", ""}});
    Record header = row({{"uq_id", "H9"}, {"pozicija", "  ZG-1  "}});
    SingleShipmentRecord::afterAdd(variant("posiljke"), shipment, header);
    EXPECT_EQ(text(shipment, "id_pojpos"), "ZG-1/ 1");
    EXPECT_EQ(text(header, "pristiglo_posiljki"), "1");
    // has() is needed here because text() would return the same empty string for a field that was
    // created but left empty.
    EXPECT_FALSE(header.has(u"prijavljeno_posiljki"));
}

// The goods figures travel in opposite directions. The ground form sets copy the shipment's
// weights and packages up to the header. The air ones take the header's declared 120.50, 7 and 2
// as its arrived figures, and put the weight and packages into the warehouse fields and the
// shipment too.
TEST(SingleShipmentRecordTest, SaveCopiesAndStampsBothRows)
{
    struct Case {
        const char* formSet;
        const char* link;
        const char* zbirpos;               // the header's document mark after the save
        const char* registrations;         // the shipment's vozilo_regbr after it
        const char* header[5];             // pristiglo_brutto, pristiglo_koleta, sklbrutto, sklbrkol, pristiglo_posiljki
        const char* shipment[4];           // brutto, brkoleta, sklbrutto, sklbrkol
        const char* kind;
        const char* direction;
        const char* sign;
    } cases[] = {
        {"pojpos_ul", "uq_iduzbpos", "ALPE-24-7", "RI-1", {"1250.50", "12", "1000.00", "10", "9"},
         {"1250.50", "12", "1000.00", "10"}, "POJPOS", "ULAZ", "1"},
        {"pojpos_iz", "uq_idizbpos", "OLD", "OLD", {"1250.50", "12", "1000.00", "10", "9"},
         {"1250.50", "12", "1000.00", "10"}, "POJPOS", "IZLAZ", "-1"},
        {"awbpos_uv", "uq_iduzbpos", "ALPE-24-7", "RI-1", {"120.50", "7", "120.50", "7", "2"},
         {"120.50", "7", "120.50", "7"}, "AWBPOS", "ULAZ", "1"},
        {"awbpos_iz", "uq_idizbpos", "ALPE-24-7", "RI-1", {"120.50", "7", "120.50", "7", "2"},
         {"120.50", "7", "120.50", "7"}, "AWBPOS", "IZLAZ", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formSet);
        Record shipment = shipmentRow();
        Record header = headerRow();
        ASSERT_TRUE(SingleShipmentRecord::beforeSave(variant(c.formSet), shipment, header));
        // Both links start empty, so the save itself joins the shipment to its header, without an
        // earlier afterAdd.
        EXPECT_EQ(text(shipment, c.link), "H1");
        // pojpos_iz is the exception here: it leaves the header's document mark and the shipment's
        // registration at "OLD". The other three copy the header's position into zbirpos_id and
        // its registration down to the shipment.
        EXPECT_EQ(text(header, "zbirpos_id"), c.zbirpos);
        EXPECT_EQ(text(shipment, "vozilo_regbr"), c.registrations);
        // the declaration is copied down in every form set
        EXPECT_EQ(text(shipment, "ci_pr_kontbr"), "10006/ABC/   123/2024");
        EXPECT_EQ(shipment.get(u"ci_pr_datum").date(), QDate(2024, 3, 4));
        EXPECT_EQ(text(shipment, "ci_prijave_id"), "10006");
        EXPECT_EQ(text(shipment, "ci_prijave_tx"), "Zagreb");
        const char* headerFields[] = {"pristiglo_brutto", "pristiglo_koleta", "sklbrutto", "sklbrkol",
                                      "pristiglo_posiljki"};
        // Both sides go through Decimal::parse, so the amounts are compared as numbers and not by
        // how they are written.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Decimal::parse(QString::fromStdString(text(header, headerFields[i]))),
                      Decimal::parse(QString::fromLatin1(c.header[i])))
                << headerFields[i];
        const char* shipmentFields[] = {"brutto", "brkoleta", "sklbrutto", "sklbrkol"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Decimal::parse(QString::fromStdString(text(shipment, shipmentFields[i]))),
                      Decimal::parse(QString::fromLatin1(c.shipment[i])))
                << shipmentFields[i];
        for (const Record* r : {&shipment, &header}) {
            EXPECT_EQ(text(*r, "item_id"), c.kind);
            EXPECT_EQ(text(*r, "oper_id"), c.direction);
            // The sign follows the direction, 1 for ULAZ and -1 for IZLAZ, and the shipment and
            // its header must agree on it.
            EXPECT_EQ(text(*r, "oper_sign"), c.sign);
        }
        // an empty status becomes "010", a set one stays
        EXPECT_EQ(text(shipment, "logstatcode"), "010");
        EXPECT_EQ(text(header, "logstatcode"), "030");
    }
}

// The fraction is cut off, not rounded: 12.75 packages reach the header as 12, where rounding
// would give 13. The text is compared directly, so "12.75" would fail as well.
TEST(SingleShipmentRecordTest, PackagesGoToTheHeaderAsWholeNumbers)
{
    Record shipment = shipmentRow();
    shipment.set(u"brkoleta", Value(*Decimal::parse(u"12.75")));
    Record header = headerRow();
    SingleShipmentRecord::beforeSave(variant("pojpos_ul"), shipment, header);
    EXPECT_EQ(text(header, "pristiglo_koleta"), "12");
}

// beforeSave returns false for a browser and must leave both rows as they were. Comparing the full
// value lists with freshly built rows catches a change in any field, even one that no other test
// names.
TEST(SingleShipmentRecordTest, BrowsersWriteNothing)
{
    for (const char* name : {"posiljke", "awbposiljke"}) {
        SCOPED_TRACE(name);
        Record shipment = shipmentRow();
        Record header = headerRow();
        EXPECT_FALSE(SingleShipmentRecord::beforeSave(variant(name), shipment, header));
        const Record s0 = shipmentRow();
        const Record h0 = headerRow();
        EXPECT_EQ(shipment.values(), s0.values());
        EXPECT_EQ(header.values(), h0.values());
    }
}

// awbposiljke and posiljke delete the header in their own step, except that posiljke leaves one of
// kind ZBPOS, which is a consolidated header and not the shipment's own. The kind is compared
// whole: ZBPOSX merely starts with ZBPOS, so it is still deleted.
TEST(SingleShipmentRecordTest, WhichDeleteTakesItsOwnHeader)
{
    struct Case {
        const char* formSet;
        const char* headerKind;
        bool own;   // the form set's own step deletes it (the others: the rule)
    } cases[] = {
        {"pojpos_ul", "POJPOS", false}, {"awbpos_uv", "AWBPOS", false},   {"awbposiljke", "AWBPOS", true},
        {"posiljke", "POJPOS", true},   {"posiljke", "AWBPOS", true},     {"posiljke", "", true},
        {"posiljke", "ZBPOS", false},   {"posiljke", "ZBPOSX", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formSet) + " " + c.headerKind);
        EXPECT_EQ(SingleShipmentRecord::deletesOwnHeader(variant(c.formSet),
                                                         row({{"uq_id", "H1"}, {"item_id", c.headerKind}})),
                  c.own);
    }
    // A header whose key is blank names no row, so there is nothing to delete even in a form set
    // that deletes its own.
    EXPECT_FALSE(SingleShipmentRecord::deletesOwnHeader(variant("awbposiljke"), row({{"uq_id", "  "}})));
}

TEST(SingleShipmentRecordTest, EveryVariantIsARowOfTheFormSetTable)
{
    // The form names collected here are partly different from the names used for lookups above:
    // pojpos_z here is pojpos_ul there, while the two browsers have one name for both. The table's
    // order is checked too.
    QStringList names;
    for (const SingleShipmentVariant& v : SingleShipmentVariant::table()) {
        names << QString::fromLatin1(v.info().formName);
        EXPECT_EQ(v.info().family == shipments::ShipmentFamily::Air, v.air) << v.formSet;
        // The browsers are exactly the variants whose shipments may hang on either link; the
        // others are tied to one direction.
        EXPECT_EQ(v.info().browser, v.link == SingleShipmentVariant::Link::Either) << v.formSet;
    }
    EXPECT_EQ(names, QStringList({"pojpos_z", "ipojpos_z", "posiljke", "awbpos_z", "iawbpos_z", "awbposiljke"}));
    // The width does not follow from the air flag: awbposiljke is an air form set but takes four
    // characters like the ground ones.
    EXPECT_EQ(variant("awbpos_uv").forwarderWidth, 3);
    EXPECT_EQ(variant("awbpos_iz").forwarderWidth, 3);
    EXPECT_EQ(variant("awbposiljke").forwarderWidth, 4);
    EXPECT_EQ(variant("pojpos_ul").forwarderWidth, 4);
    EXPECT_EQ(SingleShipmentVariant::of(u"frmsetzbpos_z"), nullptr);
}
