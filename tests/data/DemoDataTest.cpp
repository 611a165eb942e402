/*
 * Loads the demo rows into a fresh test database and checks that they fit together: row counts,
 * references between tables, contract prices, exchange rates, invoices, shipments and customer
 * data. One further test reads a sample import file without a database. DemoData::apply returns
 * the number of rows it added, and the tests then read the tables back through a DataSession and
 * its cursors. column() lists one field of a table, and demoDocuments() turns the chosen invoices
 * into one line of text each. Several expected lists follow the order in which rows are read, so
 * reordering demo rows can break them even when no value changes.
 */
#include "app/demo/DemoData.h"
#include "shipments/ChargeLineMemo.h"
#include "shipments/volb_import/VolbImporter.h"
#include "framework/procs/XmlDataBuffer.h"
#include "masterdata/PartyTypeMarker.h"
#include "masterdata/cambiovalute.h"
#include "masterdata/schemeobracuna.h"
#include "masterdata/spedugocalc.h"
#include "platform/db/ConfigRows.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Every row of a table, trimmed text of one field each.
QStringList column(Database& db, const QString& table, QStringView field)
{
    // A session of its own for each call, so the list is read from the table at that moment and
    // leaves no cursor behind in the caller's session.
    DataSession s(db);
    // An EXPECT because gtest's ASSERT macros leave with a plain return, which does not compile in
    // a function that returns a list.
    EXPECT_TRUE(s.use(table, QString()));
    Cursor& c = *s.cursor(table);
    QStringList out;
    // No order is set here, so two calls on an unchanged table walk it the same way. The
    // accounting test at the end depends on this when it pairs the entries of several columns by
    // index.
    for (c.goTop(); !c.eof(); c.skip())
        out << c.value(field).text().trimmed();
    return out;
}

} // namespace

// Runs the demo rows over the configuration rows, then follows the codes by which one table names
// rows of another. Both sides of each comparison come trimmed from column(), so the blank padding
// of the fields plays no part.
TEST(DemoData, AppliesOnceOnTopOfTheShippedRows)
{
    testsupport::TestDatabase tdb;
    QString err;
    // A negative result counts as failure, with the reason in err; zero rows would pass.
    ASSERT_GE(ConfigRows::apply(tdb.db(), QStringLiteral(":/data/rows"), &err), 0) << err.toStdString();
    const int added = DemoData::apply(tdb.db(), &err);
    // A first run that added nothing would make the zero of the second run prove nothing, so this
    // one must be above zero.
    ASSERT_GT(added, 0) << err.toStdString();
    EXPECT_EQ(DemoData::apply(tdb.db(), &err), 0) << "a second run adds nothing";

    // Rows expected in each table once both sets are in. A demo row added later needs its count
    // raised here, and a table new to the demo data needs an entry of its own, or the total below
    // no longer agrees.
    struct { const char* table; int rows; } counts[] = {
        {"imenik", 5}, {"valuta", 5}, {"drzave", 8}, {"banke", 1}, {"teclist", 2}, {"tecaji", 8},
        {"language", 2}, {"jedmje", 3}, {"porezi", 1}, {"por_tarifa", 2}, {"osl_dav", 1}, {"usluge", 5},
        {"sch_knj", 1}, {"parit", 3}, {"carine", 1}, {"vozac", 1}, {"dostadr", 1},
        {"ugo_zagl", 2}, {"ugo_sta", 2}, {"ugo_val", 120}, {"ugo_row", 120}, {"ugo_col", 20},
        {"schobr_z", 1}, {"schobr_s", 5}, {"zbpos_z", 7}, {"pojpos_z", 10}, {"faktura_z", 8}, {"faktura_s", 31},
        {"obracun_z", 1}, {"obracun_s", 3}, {"dostav_z", 1}, {"nalprev_z", 1}};
    int total = 0;
    for (const auto& tc : counts) {
        // The key column yields one entry per row, blank or not, so its size is the row count.
        EXPECT_EQ(column(tdb.db(), QString::fromLatin1(tc.table), u"uq_id").size(), tc.rows) << tc.table;
        total += tc.rows;
    }
    // The counts add up to 382. A demo row in a table not listed above, or a configuration row in
    // a listed one, makes the two numbers differ.
    EXPECT_EQ(added, total);

    // marked as demo wherever a text field fits, with invented tax numbers
    for (const auto& name : column(tdb.db(), QStringLiteral("imenik"), u"naziv"))
        EXPECT_TRUE(name.endsWith(u" (demo)")) << name.toStdString();
    // Blank is accepted here for any partner; the accounting test below is the one that demands
    // eleven digits of the domestic ones.
    for (const auto& oib : column(tdb.db(), QStringLiteral("imenik"), u"oib"))
        EXPECT_TRUE(oib.isEmpty() || oib.startsWith(u"000")) << oib.toStdString();
    // Comparing with a list of one entry checks the note and the single row together.
    EXPECT_EQ(column(tdb.db(), QStringLiteral("banke"), u"napomena"), QStringList{QStringLiteral("DEMO podaci")});
    // value(0) gives an empty string when the list is empty, so a missing row fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(column(tdb.db(), QStringLiteral("teclist"), u"brliste").value(0).left(5), QStringLiteral("DEMO-"));

    // every rate belongs to the list and every partner's country and forwarder exist
    const QStringList lists = column(tdb.db(), QStringLiteral("teclist"), u"uq_id");
    // A rate row points to its list by holding the list's uq_id in id_liste.
    for (const auto& id : column(tdb.db(), QStringLiteral("tecaji"), u"id_liste"))
        EXPECT_TRUE(lists.contains(id));
    const QStringList countries = column(tdb.db(), QStringLiteral("drzave"), u"sifra");
    // Blanks get no exemption here, so a partner without a country fails, while the forwarder
    // below may be left blank.
    for (const auto& code : column(tdb.db(), QStringLiteral("imenik"), u"sif_drzave"))
        EXPECT_TRUE(countries.contains(code)) << code.toStdString();
    const QStringList partners = column(tdb.db(), QStringLiteral("imenik"), u"skr_naziv");
    for (const auto& fwd : column(tdb.db(), QStringLiteral("imenik"), u"id_otpr"))
        EXPECT_TRUE(fwd.isEmpty() || partners.contains(fwd)) << fwd.toStdString();
    // Rates are matched to currencies by nid_val, so the key of valuta is the code kept in that
    // field and not the letters in cid_val.
    const QStringList currencies = column(tdb.db(), QStringLiteral("valuta"), u"sifra");
    for (const auto& code : column(tdb.db(), QStringLiteral("tecaji"), u"nid_val"))
        EXPECT_TRUE(currencies.contains(code)) << code.toStdString();

    // the partners, services, tariffs and languages that other demo rows name exist
    for (const auto& p : column(tdb.db(), QStringLiteral("vozac"), u"prev_id") +
                             column(tdb.db(), QStringLiteral("dostadr"), u"id_firma") +
                             column(tdb.db(), QStringLiteral("ugo_zagl"), u"id_kupca"))
        EXPECT_TRUE(p.isEmpty() || partners.contains(p)) << p.toStdString();
    const QStringList services = column(tdb.db(), QStringLiteral("usluge"), u"sifra");
    // Scheme lines and contract columns may leave the service blank; a code that is filled in must
    // exist in usluge.
    for (const auto& code : column(tdb.db(), QStringLiteral("schobr_s"), u"ozn_stavke") +
                                column(tdb.db(), QStringLiteral("ugo_col"), u"sifra"))
        EXPECT_TRUE(code.isEmpty() || services.contains(code)) << code.toStdString();
    const QStringList tariffs = column(tdb.db(), QStringLiteral("por_tarifa"), u"sifra");
    // A service must name its tariff, so a blank por_tar is not let through.
    for (const auto& code : column(tdb.db(), QStringLiteral("usluge"), u"por_tar"))
        EXPECT_TRUE(tariffs.contains(code)) << code.toStdString();
    for (const auto& name : column(tdb.db(), QStringLiteral("usluge"), u"tekst"))
        EXPECT_TRUE(name.endsWith(u" (demo)")) << name.toStdString();
}

// Follows one price from end to end: the scheme gives a charge line, the line gives the service
// code, and the contract found for that code and the partner gives the amount. The exchange rate
// lists are checked last, on their own.
TEST(DemoData, ContractSchemeAndRatesWorkTogether)
{
    testsupport::TestDatabase tdb;
    QString err;
    ASSERT_GT(DemoData::apply(tdb.db(), &err), 0) << err.toStdString();

    // DEMO-UVOZ: the contract line for the importer, four fixed ones
    masterdata::schemeobracuna scheme(tdb.db());
    // The scheme has to be made active before its lines are asked for; an empty result means that
    // it was not found.
    ASSERT_FALSE(scheme.setactivescheme(QStringLiteral("DEMO-UVOZ")).isEmpty());
    QString items;
    // Returns the number of lines and puts the lines themselves into items as XML, which toCursor
    // then unpacks into the cursor cstavke of this session.
    EXPECT_EQ(scheme.getallschsta(items), 5);
    DataSession s(tdb.db());
    ASSERT_TRUE(framework::XmlDataBuffer::toCursor(s, items, QStringLiteral("cstavke")));
    Cursor& c = *s.cursor(u"cstavke");
    // The contract line has to be the first one of the scheme: the checks below read this row, and
    // its ozn_stavke feeds the price calculation.
    c.goTop();
    EXPECT_EQ(c.value(u"obr_type").number(), Decimal(2));
    // tip_stranke holds a marker and not a field name; partnerField translates it into the
    // document field that holds the partner.
    const QString party = masterdata::PartyTypeMarker::partnerField(c.value(u"tip_stranke").text());
    EXPECT_EQ(party, QStringLiteral("id_uvoz"));

    // the importer's contract prices the scheme's contract line from Austria
    masterdata::spedugocalc calc(tdb.db());
    // The partner, the country and the service are set before SetActiveContract, which picks the
    // contract by them and leaves its number in ozn_ugo.
    calc.cIDFirme = QStringLiteral("SAVA-UVOZ");
    calc.cInDRZ = QStringLiteral("040");
    calc.sif_sta = c.value(u"ozn_stavke").text();
    ASSERT_TRUE(calc.SetActiveContract());
    EXPECT_EQ(calc.ozn_ugo, QStringLiteral("DEMO-UG-001"));
    // The weight can change without choosing the contract again: 80 gives 55 and 500 gives 240
    // under the same DEMO-UG-001.
    calc.nInBto = Decimal(80);
    EXPECT_EQ(calc.calcprice(), Decimal(55));
    calc.nInBto = Decimal(500);
    EXPECT_EQ(calc.calcprice(), Decimal(240));
    EXPECT_EQ(calc.cid_val, QStringLiteral("EUR"));
    // the general contract for anyone's customs clearance
    calc.cIDFirme = QStringLiteral("ALPEN-HANDEL");
    calc.sif_sta = QStringLiteral("CARINJENJE");
    ASSERT_TRUE(calc.SetActiveContract());
    EXPECT_EQ(calc.ozn_ugo, QStringLiteral("DEMO-UG-OPCI"));
    EXPECT_EQ(calc.calcprice(), Decimal(40));

    // the earlier list serves a date before the newer one
    masterdata::cambiovalute cv(tdb.db());
    cv.id_banke = QStringLiteral("HNB");
    // The bank, the currency and the date are the inputs of setactivelist. It is called again
    // after the date changes, because brliste is its result and does not follow datum by itself.
    cv.cid_ulval = QStringLiteral("EUR");
    cv.datum = QDate(2022, 12, 20);
    cv.setactivelist();
    EXPECT_EQ(cv.brliste, QStringLiteral("DEMO-241"));
    cv.datum = QDate(2023, 1, 2);
    cv.setactivelist();
    EXPECT_EQ(cv.brliste, QStringLiteral("DEMO-252"));
    // The rate is parsed from text, so the comparison is between exact decimals and no binary
    // fraction comes in.
    EXPECT_EQ(cv.getnormexchgrate(), *Decimal::parse(u"7.5345"));
}

// The demo documents, one line each with its items: those taken over from the demo
// shipments (DEMOFA001*) or the others.
static QStringList demoDocuments(platform::Database& db, bool takenOver)
{
    // A document reads "number kind customer sender[ posted] base+tax=total: " followed by its
    // items as "service=base+tax/exempt rate". The totals are the stored header fields and are not
    // added up from the items, so a header that disagrees with its items shows in the text.
    DataSession s(db);
    s.use(QStringLiteral("faktura_z"), QString());
    s.use(QStringLiteral("faktura_s"), QString());
    Cursor& h = *s.cursor(u"faktura_z");
    Cursor& items = *s.cursor(u"faktura_s");
    QStringList invoices;
    for (h.goTop(); !h.eof(); h.skip()) {
        QStringList lines;
        const QString id = h.value(u"uq_id").text().trimmed();
        // Keeps a document when its key prefix agrees with the flag; the skip() in the loop head
        // still runs after continue.
        if (id.startsWith(u"DEMOFA001") != takenOver)
            continue;
        // The items are scanned from the top for each header, because the previous header left the
        // cursor at the end. With 8 headers and 31 items the full scan costs nothing that matters.
        for (items.goTop(); !items.eof(); items.skip())
            if (items.value(u"id_parent").text().trimmed() == id)
                lines << items.value(u"sifra").text().trimmed() + u'=' + items.value(u"iznbp").number().toString(2) + u'+'
                             + items.value(u"iznpor").number().toString(2) + u'/'
                             + items.value(u"osl_stopa").number().toString(2);
        invoices << h.value(u"ozn_dok").text().trimmed() + u' ' + h.value(u"item_id").text().trimmed() + u' '
                        + h.value(u"id_kupca").text().trimmed() + u' ' + h.value(u"id_posilj").text().trimmed()
                        + (h.value(u"accounted").logical() ? QStringLiteral(" posted") : QString()) + u' '
                        + h.value(u"uk_iznbp").number().toString(2) + u'+' + h.value(u"uk_iznpor").number().toString(2)
                        + u'=' + h.value(u"uk_iznfak").number().toString(2) + QStringLiteral(": ") + lines.join(u' ');
        // The sender's address text is checked only for the documents not taken over; for the
        // others takenOver alone makes the condition true.
        EXPECT_TRUE(takenOver || h.value(u"tx_posilj").text().contains(u"SIF_DRZAVE=040"));
    }
    return invoices;
}

// The expected lines can be worked out by hand: 240 x 7.5345 = 1808.28, and 55 x 7.5345 =
// 414.3975, stored as 414.40. Tax is a quarter of the base, 452.07 and 103.60, and the exempt
// storage adds its 60.00 to the base only. The first document then has 1808.28 + 45.00 + 60.00 =
// 1913.28.
TEST(DemoData, TwoKunaInvoicesOfTheImporterPricedByItsContract)
{
    testsupport::TestDatabase tdb;
    QString err;
    ASSERT_GT(DemoData::apply(tdb.db(), &err), 0) << err.toStdString();
    // 240 and 55 EUR by contract at 7,5345 of the list of 30.12.2022; the storage exempt
    EXPECT_EQ(demoDocuments(tdb.db(), false),
              QStringList({"DEMO-1/2023 SPEDFAKT SAVA-UVOZ ALPEN-HANDEL 1913.28+463.32=2376.60: "
                           "PRIJEVOZ=1808.28+452.07/0.00 CARINJENJE=45.00+11.25/0.00 SKLADISTE=60.00+0.00/100.00",
                           "DEMO-2/2023 SPEDFAKT SAVA-UVOZ ALPEN-HANDEL posted 514.40+128.60=643.00: "
                           "PRIJEVOZ=414.40+103.60/0.00 6=100.00+25.00/0.00"}));
}

// The kuna charges 45, 20, 100 and 40 become 5.97, 2.65, 13.27 and 5.31 euros at 7.5345, rounded
// item by item, and the totals add the rounded items. The tax fits the rounded base too: air
// freight of 55.00 becomes 7.30, and a quarter of that, 1.825, is stored as 1.83, while the
// unrounded 7.2997 would give 1.82.
TEST(DemoData, DocumentsTakenOverFromTheDemoShipments)
{
    testsupport::TestDatabase tdb;
    QString err;
    ASSERT_GT(DemoData::apply(tdb.db(), &err), 0) << err.toStdString();
    // the importer's lines of the received shipment; the dispatched one's in euros at
    // 7,5345, its consignee as sender; one item credited; the air import in kuna,
    // the air export and the sea import in euros, their parties as they stand
    EXPECT_EQ(demoDocuments(tdb.db(), true),
              QStringList({"DEMO-11/2023 SPEDFAKT SAVA-UVOZ ALPEN-HANDEL 3170.58+777.65=3948.23: PRIJEVOZ=2965.58+741.40/0.00 "
                           "CARINJENJE=45.00+11.25/0.00 SKLADISTE=20.00+0.00/100.00 6=100.00+25.00/0.00 "
                           "13=40.00+0.00/100.00",
                           "DEMO-D1/2023 SDEVFAKT SAVA-UVOZ SAVA-UVOZ 420.80+103.21=524.01: PRIJEVOZ=393.60+98.40/0.00 "
                           "CARINJENJE=5.97+1.49/0.00 SKLADISTE=2.65+0.00/100.00 6=13.27+3.32/0.00 13=5.31+0.00/100.00",
                           "DEMO-O1/2023 SPEDODO SAVA-UVOZ ALPEN-HANDEL 2965.58+741.40=3706.98: PRIJEVOZ=2965.58+741.40/0.00",
                           "DEMO-A1/2023 AWBFAKT SAVA-UVOZ ALPEN-HANDEL 260.00+50.00=310.00: PRIJEVOZ=55.00+13.75/0.00 "
                           "CARINJENJE=45.00+11.25/0.00 SKLADISTE=20.00+0.00/100.00 6=100.00+25.00/0.00 13=40.00+0.00/100.00",
                           "DEMO-AD1/2023 AWBDEVFAKT SAVA-UVOZ ALPEN-HANDEL 34.50+6.64=41.14: PRIJEVOZ=7.30+1.83/0.00 "
                           "CARINJENJE=5.97+1.49/0.00 SKLADISTE=2.65+0.00/100.00 6=13.27+3.32/0.00 13=5.31+0.00/100.00",
                           "DEMO-WD1/2023 WWBDEVFAKT SAVA-UVOZ ALPEN-HANDEL 267.20+64.81=332.01: PRIJEVOZ=240.00+60.00/0.00 "
                           "CARINJENJE=5.97+1.49/0.00 SKLADISTE=2.65+0.00/100.00 6=13.27+3.32/0.00 13=5.31+0.00/100.00"}));
}

// Reads the rate by key through the two tables, as a lookup would, and checks that it is kept
// exactly and not merely close to 7.5345.
TEST(DemoData, EuroRateOfTheHnbListIsExact)
{
    testsupport::TestDatabase tdb;
    QString err;
    ASSERT_GT(DemoData::apply(tdb.db(), &err), 0) << err.toStdString();
    DataSession s(tdb.db());
    ASSERT_TRUE(s.use(QStringLiteral("teclist"), QString()));
    ASSERT_TRUE(s.use(QStringLiteral("tecaji"), QString()));
    Cursor& list = *s.cursor(u"teclist");
    ASSERT_TRUE(list.seek(Value(QStringLiteral("DEMOTL0001")), QStringLiteral("uq_id"))) << "the newer HNB list";
    EXPECT_EQ(list.value(u"cid_val").text(), QStringLiteral("HRK"));
    Cursor& rates = *s.cursor(u"tecaji");
    // Left untrimmed on purpose: the key sought next is the list's key followed directly by the
    // currency code, so the first part must keep its full width.
    const QString listId = list.value(u"uq_id").text();
    ASSERT_TRUE(rates.seek(Value(listId + QStringLiteral("978")), QStringLiteral("id_liste")));
    EXPECT_EQ(rates.value(u"cid_val").text(), QStringLiteral("EUR"));
    EXPECT_EQ(rates.value(u"stecaj").number(), *Decimal::parse(u"7.5345"));
    // Asking for six decimals pads with zeros; a rate stored with an error in the sixth place
    // would show here.
    EXPECT_EQ(rates.value(u"stecaj").number().toString(6), QStringLiteral("7.534500"));
    EXPECT_EQ(rates.value(u"jedinica").number(), Decimal(1));
}

// Checks the shipment headers by kind, direction and status, then the charge lines kept as text
// inside each item. The same reading is repeated after a second run to show that existing
// shipments are not priced anew.
TEST(DemoData, ShipmentsOfEveryKindPricedFromTheDemoScheme)
{
    testsupport::TestDatabase tdb;
    QString err;
    ASSERT_GT(DemoData::apply(tdb.db(), &err), 0) << err.toStdString();
    DataSession s(tdb.db());
    ASSERT_TRUE(s.use(QStringLiteral("pojpos_z"), QString()));
    ASSERT_TRUE(s.use(QStringLiteral("zbpos_z"), QString()));
    Cursor& items = *s.cursor(u"pojpos_z");
    Cursor& headers = *s.cursor(u"zbpos_z");
    QStringList headerIds;
    QStringList kinds;
    for (headers.goTop(); !headers.eof(); headers.skip()) {
        // Collected for the link check in memos(), so this loop has to run before memos() is first
        // called.
        headerIds << headers.value(u"uq_id").text().trimmed();
        kinds << headers.value(u"item_id").text().trimmed() + u' ' + headers.value(u"oper_id").text().trimmed() + u' '
                     + headers.value(u"logstatcode").text().trimmed();
    }
    EXPECT_EQ(kinds, QStringList({"ZBPOS ULAZ 020", "ZBPOS IZLAZ 010", "POJPOS ULAZ 020", "POJPOS IZLAZ 010",
                                  "AWBPOS ULAZ 010", "AWBPOS IZLAZ 020", "POJPOS ULAZ 020"}));
    // Gives one line per item and checks its links and address texts on the way. It captures the
    // cursor by reference, so a later call reads the rows as they are then.
    auto memos = [&] {
        QStringList out;
        for (items.goTop(); !items.eof(); items.skip()) {
            // An item carries its header's key in one of two fields. Joined and trimmed they give
            // that key when the other is blank; with both filled or both blank the result matches
            // no header and the check fails.
            const QString link = (items.value(u"uq_iduzbpos").text() + items.value(u"uq_idizbpos").text()).trimmed();
            EXPECT_TRUE(headerIds.contains(link)) << link.toStdString();
            EXPECT_TRUE(items.value(u"tx_uvoz").text().contains(u"SKR_NAZIV=")) << "the importer's NAD text";
            EXPECT_TRUE(items.value(u"tx_posilj").text().contains(u"SIF_DRZAVE=040"));
            QStringList lines;
            // The charge lines are not rows of a table but are packed into the memo field obracun,
            // and ChargeLineMemo::read unpacks them.
            for (const auto& l : shipments::ChargeLineMemo::read(items.value(u"obracun").text()))
                lines << l.sifra.trimmed() + u'=' + l.iznbp.toString(2)
                             + (l.ozn_ugo.trimmed().isEmpty() ? QString() : u'/' + l.ozn_ugo.trimmed());
            out << items.value(u"id_pojpos").text().trimmed() + QStringLiteral(": ") + lines.join(u' ');
        }
        return out.join(u'\n').toStdString();
    };
    // the road and sea forms in kuna at the list of 30.12.2022 (240 EUR at 7,5345), the air forms in euros
    const std::string priced = memos();
    // The four charges that are the same for all ten items; the leading blank separates them from
    // the freight that each entry below ends with.
    const char* fixed = " CARINJENJE=45.00 SKLADISTE=20.00 6=100.00 13=40.00";
    std::string want;
    // Freight differs by item: 1627.45 is 216 EUR x 7.5345 = 1627.452, and 2965.58 is 393.60 EUR x
    // 7.5345 = 2965.5792. Only the freight names a contract; the fixed charges have none.
    for (const char* l : {"ZB-2023-001/ 1: PRIJEVOZ=1808.28/DEMO-UG-001", "ZB-2023-001/ 2: PRIJEVOZ=1627.45/DEMO-UG-001",
                          "ZB-2023-001/ 3: PRIJEVOZ=1808.28/DEMO-UG-001", "IZ-2023-001/ 1: PRIJEVOZ=1808.28/DEMO-UG-001",
                          "IZ-2023-001/ 2: PRIJEVOZ=1627.45/DEMO-UG-001", "ALPE-23-0001: PRIJEVOZ=2965.58/DEMO-UG-001",
                          "OTP-23-0001: PRIJEVOZ=2965.58/DEMO-UG-001", "ALP-23-00001-I: PRIJEVOZ=55.00/DEMO-UG-001",
                          "ALP-23-00002-E: PRIJEVOZ=55.00/DEMO-UG-001", "7-23-0001: PRIJEVOZ=1808.28/DEMO-UG-001"})
        want += (want.empty() ? "" : "\n") + std::string(l) + fixed;
    EXPECT_EQ(priced, want);
    EXPECT_EQ(DemoData::apply(tdb.db(), &err), 0);
    // This cursor was open before the second run, so it is refreshed first; otherwise rows read
    // earlier could be compared with themselves.
    items.refresh();
    EXPECT_EQ(memos(), priced) << "a second run changes nothing";
}

// Imports the sample file with its mapping file and checks which parties were already mapped and
// which one had to be asked for.
TEST(DemoData, TheVolbFileAndItsMappingRead)
{
    // a copy: reading adds the pair the clerk gives to the mapping file
    QTemporaryDir dir;
    // SOURCE_DIR is a string literal set by the build, joined to the path at compile time.
    const QString src = QStringLiteral(SOURCE_DIR "/data/demo/volb/");
    for (const char* f : {"volb_demo.txt", "VOLB_IMen.XML"})
        ASSERT_TRUE(QFile::copy(src + QString::fromLatin1(f), dir.filePath(QString::fromLatin1(f))));
    // Plays the clerk who is asked about an unknown party: it notes the foreign id and answers
    // MARJAN-LOG whatever the party. If a mapping were lost, that name would turn up in the wrong
    // item and the id in asked.
    struct Clerk : shipments::VolbPartyResolver {
        QStringList asked;
        void resolve(shipments::VolbParty& p) override
        {
            asked << p.id;
            p.ourid = QStringLiteral("MARJAN-LOG");
            p.ok = true;
        }
    } clerk;
    shipments::VolbImporter importer;
    // The data file is given through sourceurl, while GetData takes the folder, here the temporary
    // one that holds the copied mapping file.
    importer.sourceurl = dir.filePath(QStringLiteral("volb_demo.txt"));
    QString error;
    ASSERT_TRUE(importer.GetData(dir.path(), clerk, &error)) << error.toStdString();
    ASSERT_TRUE(importer.data);
    QStringList items;
    for (const auto& i : *importer.data)
        items << i.key + u' ' + i.uvoznik_id + u' ' + i.posiljalac_id + u' ' + i.brojkoleta.toString() + u' '
                     + i.brutto.toString(3);
    // Only the third item has the importer that the clerk supplied; the first two got SAVA-UVOZ
    // from the mapping.
    EXPECT_EQ(items.join(u'|').toStdString(),
              "1 SAVA-UVOZ ALPEN-HANDEL 3 255.500|2 SAVA-UVOZ ALPEN-HANDEL 5 380.000|3 MARJAN-LOG ALPEN-HANDEL 3 615.250");
    EXPECT_EQ(clerk.asked, QStringList({"HR-MARJAN-0004"})) << "the mapped parties are not asked for";
}

// Checks the partner and service fields that the accounting exports need filled, and that the demo
// partners cover the different cases.
TEST(DemoData, CustomersAndServicesCarryWhatTheAccountingFilesRead)
{
    testsupport::TestDatabase tdb;
    QString err;
    ASSERT_GT(DemoData::apply(tdb.db(), &err), 0) << err.toStdString();
    // every partner: a tax number and an account in the partner accounting; every
    // domestic one an OIB of eleven digits; the domestic tax numbers of both lengths
    // the ORBIKAS rule knows (13: R2, up to 8: R1) and a foreign partner
    const QStringList countries = column(tdb.db(), QStringLiteral("imenik"), u"sif_drzave");
    // The four lists are paired by index, entry i of each belonging to the same partner. That
    // holds because no row is added or reordered between the calls.
    const QStringList taxNumbers = column(tdb.db(), QStringLiteral("imenik"), u"por_br");
    const QStringList oibs = column(tdb.db(), QStringLiteral("imenik"), u"oib");
    const QStringList accounts = column(tdb.db(), QStringLiteral("imenik"), u"pelucode");
    QSet<qsizetype> lengths;
    for (qsizetype i = 0; i < taxNumbers.size(); ++i) {
        EXPECT_FALSE(taxNumbers[i].isEmpty()) << i;
        EXPECT_FALSE(accounts[i].isEmpty()) << i;
        // Code 191 marks the domestic partners; foreign ones need a tax number and an account but
        // no OIB of eleven digits.
        if (countries[i] == u"191") {
            EXPECT_EQ(oibs[i].size(), 11) << i;
            lengths.insert(taxNumbers[i].size());
        }
    }
    // Guards the variety of the demo data: changing the one partner with a 13-digit number would
    // leave that branch of the rule without an example.
    EXPECT_TRUE(lengths.contains(13));
    EXPECT_TRUE(lengths.contains(8));
    EXPECT_TRUE(countries.contains(QStringLiteral("040")));
    // every service names a posting scheme of the demo rows, whose base slot has an account
    const QStringList schemes = column(tdb.db(), QStringLiteral("sch_knj"), u"id_scheme");
    for (const QString& s : column(tdb.db(), QStringLiteral("usluge"), u"sch_knj"))
        EXPECT_TRUE(schemes.contains(s)) << s.toStdString();
    // Equality with a list of one entry also requires that there is just one posting scheme, so
    // value(0) on the next line belongs to the same row.
    EXPECT_EQ(column(tdb.db(), QStringLiteral("sch_knj"), u"izn_tip1"), QStringList{QStringLiteral("IZNBP")});
    EXPECT_FALSE(column(tdb.db(), QStringLiteral("sch_knj"), u"izn_konto1").value(0).isEmpty());
}
