// The print forms of the shipment lists printed to PDF over fixture rows, the way
// the form sets' sessions stand: the header on its row, the single shipments
// filtered to that header and the current one on its row.

#include "tests/shipments/ShipmentDataFixture.h"
#include "tests/shipments/ShipmentPrintFixture.h"
#include "tests/support/TestDatabase.h"

using platform::Cursor;
using platform::DataSession;
using shiptest::addRow;
using shiptest::dec;

namespace {

// Builds a party memo as KEY=value lines parted by \r, the form the tx_ fields take here. Only the
// name and the town vary; the street and the postcode are the same for all parties. The
// two-argument arg() fills both places in one pass, so a percent sign in a name is not taken for
// the second place. nad("Sava Uvoz d.o.o.", "Zagreb") holds SJEDPB=10000 and SJEDMJE=Zagreb, which
// the test expects to see printed as "10000 Zagreb".
QString nad(const char* name, const char* city)
{
    return QStringLiteral("SKR_NAZIV=X\rNAZIV=%1\rSJEDADR=Ulica 1\rSJEDPB=10000\rSJEDMJE=%2")
        .arg(QString::fromUtf8(name), QString::fromUtf8(city));
}

// Holds a database with two consolidated headers of two shipments and four headers with a single
// shipment, and a session whose two cursors standOn() moves before a form is printed.
class ShipmentLayoutsTest : public ::testing::Test {
protected:
    ShipmentLayoutsTest() : s(tdb.db())
    {
        platform::Database& db = tdb.db();
        // The print forms themselves are configuration rows: printedText() looks the form up in
        // obrasci, so without this call no case would find its form.
        shiptest::applyConfigRows(db);
        const QString carrier = nad("Jadran Trans d.o.o.", "Rijeka");
        // addRow() gives back the key of the new row, and the shipments below store it in their
        // link field. The arrived gross of 350.5 is the sum of the two shipments under this
        // header, 250.5 + 100.
        const QString zb = addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "ULAZ"}, {"pozicija", "ZB-24-1"},
                                                  {"zbirpos_id", "ZB-24-1"}, {"datum_izrade", QDate(2024, 3, 15)},
                                                  {"prev_tx", carrier}, {"vozilo_regbr", "RI-123-AB"},
                                                  {"inosped_tx", nad("Alpen Spedition GmbH", "Graz")},
                                                  {"prijavljeno_posiljki", 2}, {"pristiglo_posiljki", 2},
                                                  {"pristiglo_brutto", dec("350.5")}});
        // This header carries no arrived gross, so the "120,00" expected on the loading list and
        // the bordero matches the sum of its shipments, 80 + 40.
        const QString iz = addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "IZLAZ"}, {"pozicija", "IZ-24-1"},
                                                  {"zbirpos_id", "IZ-24-1"}, {"vozac_id", "Ivan Vozač"},
                                                  {"vozilo_regbr", "ZG-777-CD"}, {"prev_tx", carrier}});
        // The link field decides the side of a shipment: uq_iduzbpos ties it to an incoming header
        // and uq_idizbpos to an outgoing one. The senders differ from row to row, so a sender's
        // name in the printed text tells which shipment was printed, while the two importers occur
        // on both sides.
        for (const auto& [mark, importer, sender, gross, link, header] :
             std::initializer_list<std::tuple<const char*, const char*, const char*, const char*, const char*, QString>>{
                 {"ZB-24-1/ 1", "Sava Uvoz d.o.o.", "Alpen Handel GmbH", "250.5", "uq_iduzbpos", zb},
                 {"ZB-24-1/ 2", "Marjan Logistika d.d.", "Wiener Waren AG", "100", "uq_iduzbpos", zb},
                 {"IZ-1", "Sava Uvoz d.o.o.", "Dunav Export d.o.o.", "80", "uq_idizbpos", iz},
                 {"IZ-2", "Marjan Logistika d.d.", "Tisa Trade d.o.o.", "40", "uq_idizbpos", iz}})
            addRow(db, "pojpos_z", {{link, header}, {"item_id", "ZBPOS"}, {"id_pojpos", mark},
                                    {"tx_uvoz", nad(importer, "Zagreb")}, {"tx_koris", nad(importer, "Zagreb")},
                                    {"tx_posilj", nad(sender, "Graz")}, {"brkoleta", 3}, {"sklbrkol", 3},
                                    {"brutto", dec(gross)}, {"sklbrutto", dec(gross)},
                                    {"opirobe", "Strojni dijelovi"}});
        // Here the header and its one shipment share the same mark. The importer and tx_koris are
        // different firms, unlike in the rows above, so a form that shows both proves that it
        // reads both fields.
        for (const auto& [kind, oper, mark, link] : std::initializer_list<std::tuple<const char*, const char*, const char*, const char*>>{
                 {"POJPOS", "ULAZ", "PJ-24-7", "uq_iduzbpos"},
                 {"POJPOS", "IZLAZ", "PI-24-7", "uq_idizbpos"},
                 {"AWBPOS", "ULAZ", "AW-24-3-I", "uq_iduzbpos"},
                 {"AWBPOS", "IZLAZ", "AW-24-4-E", "uq_idizbpos"}}) {
            const QString own = addRow(db, "zbpos_z", {{"item_id", kind}, {"oper_id", oper}, {"pozicija", mark},
                                                       {"zbirpos_id", mark}, {"datum_izrade", QDate(2024, 4, 2)},
                                                       {"vozilo_regbr", "MAWB-555"}, {"inosped_pozicija", "HAWB-9"},
                                                       {"prev_tx", carrier}});
            addRow(db, "pojpos_z", {{link, own}, {"item_id", kind}, {"oper_id", oper}, {"id_pojpos", mark},
                                    {"tx_uvoz", nad("Sava Uvoz d.o.o.", "Zagreb")},
                                    {"tx_koris", nad("Drava Špedicija d.o.o.", "Osijek")},
                                    {"tx_posilj", nad("Alpen Handel GmbH", "Graz")},
                                    {"tx_otpr", nad("Drava Špedicija d.o.o.", "Osijek")}, {"brkoleta", 4},
                                    {"brutto", dec("1234.5")}, {"opirobe", "Tekstil"}});
        }
        // The cursors are opened after the rows are stored, under the table names as aliases,
        // because standOn() asks for them by those names.
        for (const char* t : {"zbpos_z", "pojpos_z"})
            EXPECT_TRUE(s.use(QString::fromLatin1(t), QString::fromLatin1(t)));
    }

    // The header on its row, its single shipments by the link, the shipment on its row.
    void standOn(const char* position, const char* link, const char* mark)
    {
        // A plain search from the top: the break leaves the pointer on the header found, and
        // running to the end means that the position is missing.
        Cursor& zb = *s.cursor(u"zbpos_z");
        for (zb.goTop(); !zb.eof(); zb.skip())
            if (zb.value(u"pozicija").text().trimmed() == QString::fromLatin1(position))
                break;
        ASSERT_FALSE(zb.eof()) << position;
        Cursor& poj = *s.cursor(u"pojpos_z");
        // The filter sees a row by field number, so the number is looked up once, outside the
        // predicate.
        const int f = poj.def().fieldIndex(QString::fromLatin1(link));
        const QString id = zb.value(u"uq_id").text();
        // The field number and the key are captured by value because the filter stays on the
        // cursor after this method returns, while the form is printed. The next call replaces it.
        poj.setFilter({[f, id](const platform::RowView& r) { return r.value(f).text() == id; }, nullptr});
        // An empty mark ends the loop before its first step, so the pointer stays on the first
        // shipment of the header. The list forms use this, as they have no current shipment of
        // their own.
        for (poj.goTop(); *mark && !poj.eof(); poj.skip())
            if (poj.value(u"id_pojpos").text().trimmed() == QString::fromLatin1(mark))
                break;
        // With an empty mark this still demands that the header has at least one shipment.
        ASSERT_FALSE(poj.eof()) << mark;
    }

    // The database is declared before the session, so it exists when the session is constructed on
    // it and outlives it on destruction.
    testsupport::TestDatabase tdb;
    DataSession s;
};

} // namespace

// Stands on the rows of a case, prints the form and searches the text of the PDF. The expected
// texts are in the clerk's format: the stored 1234.5 is looked for as "1.234,50" and the date
// 2024-04-02 as "02.04.2024".
TEST_F(ShipmentLayoutsTest, EveryPrintFormShowsItsMarksAndParties)
{
    // The text is read back with an outside program, so a machine without it skips the test
    // instead of failing it.
    if (!shiptest::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    struct Case {
        const char* id;
        const char* position;
        // Must fit the side of the header: with the other link field the filter would find no
        // shipment and standOn() would fail.
        const char* link;
        const char* mark;   // the current single shipment
        QStringList shown;
        // Texts of rows outside the case, such as the sister shipment or the other header. They
        // show that the form kept to the filter and the current row; an empty list checks presence
        // only.
        QStringList notShown;
    } cases[] = {
        {"POJEDOBAVPRIS", "ZB-24-1", "uq_iduzbpos", "ZB-24-1/ 2",
         {"Obavijest o prispijeću pošiljke", "ZB-24-1/ 2", "Marjan Logistika d.d.", "Wiener Waren AG", "ZB-24-1",
          "Jadran Trans d.o.o.", "100,00"},
         {"ZB-24-1/ 1", "Sava Uvoz"}},
        {"POJEDOBAVPRIS", "PJ-24-7", "uq_iduzbpos", "PJ-24-7",
         {"PJ-24-7", "02.04.2024", "Sava Uvoz d.o.o.", "Alpen Handel GmbH", "Drava Špedicija d.o.o.", "1.234,50",
          "Tekstil", "10000 Zagreb"},
         {}},
        {"POJEDOTPREMNICA", "PI-24-7", "uq_idizbpos", "PI-24-7",
         {"Otpremnica", "PI-24-7", "Izvoznik", "Primatelj", "Sava Uvoz d.o.o.", "Alpen Handel GmbH"}, {}},
        {"POJEDOTPREMNICA", "IZ-24-1", "uq_idizbpos", "IZ-2", {"IZ-2", "Tisa Trade d.o.o.", "IZ-24-1"}, {"IZ-1 "}},
        {"AWBOBAVPRIS", "AW-24-3-I", "uq_iduzbpos", "AW-24-3-I",
         {"avionske pošiljke", "AW-24-3-I", "MAWB-555", "HAWB-9", "Sava Uvoz d.o.o.", "Alpen Handel GmbH"}, {}},
        {"AWBDOSTAVNICA", "AW-24-4-E", "uq_idizbpos", "AW-24-4-E",
         {"Dostavnica", "AW-24-4-E", "MAWB-555", "Sava Uvoz d.o.o.", "Alpen Handel GmbH"}, {}},
        {"ZBIROBAVPRIS", "ZB-24-1", "uq_iduzbpos", "ZB-24-1/ 1",
         {"zbirne pošiljke", "ZB-24-1", "15.03.2024", "Alpen Spedition GmbH", "Jadran Trans d.o.o.", "RI-123-AB",
          "350,50"},
         {"IZ-24-1"}},
        {"IZBIROTPREMNICA", "IZ-24-1", "uq_idizbpos", "IZ-1",
         {"Otpremnica zbirne pošiljke", "IZ-24-1", "Ivan Vozač", "ZG-777-CD", "Jadran Trans d.o.o."}, {"ZB-24-1"}},
        {"ZBIRPOPISZAISTOVAR", "ZB-24-1", "uq_iduzbpos", "",
         {"Popis za istovar", "ZB-24-1/ 1", "ZB-24-1/ 2", "Sava Uvoz d.o.o.", "Wiener Waren AG", "350,50",
          "Jadran Trans d.o.o."},
         {"IZ-1", "PJ-24-7"}},
        {"IZBIRPOPISZAUTOVAR", "IZ-24-1", "uq_idizbpos", "",
         {"Popis za utovar", "IZ-24-1", "IZ-1", "IZ-2", "Dunav Export d.o.o.", "Tisa Trade d.o.o.", "120,00"},
         {"ZB-24-1/"}},
        {"BORDERO", "IZ-24-1", "uq_idizbpos", "",
         {"Bordero", "IZ-24-1", "IZ-1", "IZ-2", "Dunav Export d.o.o.", "Sava Uvoz d.o.o.", "Graz", "120,00"},
         {"ZB-24-1/"}},
    };
    for (const Case& c : cases) {
        standOn(c.position, c.link, c.mark);
        QString error;
        const QString t = shiptest::printedText(s, QString::fromLatin1(c.id), &error);
        // A form that gave no text ends the test here with the reason, since every comparison
        // after it would fail without telling more.
        ASSERT_FALSE(t.isEmpty()) << c.id << ": " << error.toStdString();
        // These are EXPECTs, so one run reports every text that a form lacks, together with the
        // whole printed text.
        for (const QString& want : c.shown)
            EXPECT_TRUE(t.contains(want)) << c.id << " " << c.position << ": " << want.toStdString() << "\n"
                                          << t.toStdString();
        for (const QString& not_ : c.notShown)
            EXPECT_FALSE(t.contains(not_)) << c.id << " " << c.position << ": " << not_.toStdString();
    }
}
