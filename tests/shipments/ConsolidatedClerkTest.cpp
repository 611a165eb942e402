// The consolidated form sets the clerk's way: opened from the navigator, a header
// added with Ctrl+N and typed into with Tab, "Pošiljke", a single shipment added and
// saved from the form's buttons, Ctrl+B asked, Esc back to the header; a dispatch
// filled from a driver and from a received single shipment picked by its mark; and
// pictures of the demo header form and of both pages of its single shipment.

#include "app/demo/DemoData.h"
#include "framework/forms/xfrmstd.h"
#include "platform/db/ConfigRows.h"
#include "tests/masterdata/ContractsFixture.h"
#include "tests/masterdata/MasterDataFixture.h"
#include "tests/shipments/ShipmentClerkSteps.h"
#include "tests/support/ClerkSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using mdtest::addRow;
using testsupport::ClerkSession;

namespace {

using shiptest::enter;
using shiptest::showPage;
using shiptest::storedText;

// Drives the form sets by keys, labels and button captions, then checks both what the forms show
// and what the database stores. Each test makes its own database, and rows it starts from are
// added before the session opens a form. Inside the session `form()` gives the form now in front,
// so comparing its pointer with an earlier one tells whether a step opened a form or came back to
// one. The steps depend on their order: a header is stored before its single shipments, and its
// totals then follow their saves and deletes.
TEST(ConsolidatedClerkTest, AReceivedConsolidatedShipmentAndItsSingleShipments)
{
    testsupport::TestDatabase tdb;
    ClerkSession clerk(tdb);
    // An ASSERT inside this lambda leaves only the lambda, so the remaining steps are skipped
    // while the code after `run` still goes on.
    clerk.run([&] {
        framework::xfrmstd* list = clerk.open(u"Primljene zbirne pošiljke");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(clerk.title(), u"Primljene zbirne pošiljke - pregled");
        EXPECT_EQ(clerk.rows(), 0);

        clerk.key(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* header = clerk.form();
        ASSERT_NE(header, list);
        EXPECT_EQ(clerk.title(), u"* Primljene zbirne pošiljke - unos/izmjena");
        enter(clerk, u"Pozicija:", u"ZB-77");
        EXPECT_EQ(clerk.boxText(u"Id pošiljke:"), u"ZB-77");
        // This 50 is a typed base that single shipments add to: 50 + 3 = 53 after the save below,
        // and 50 again after the delete.
        enter(clerk, u"Koleta", u"50", 1);
        // The button saves the new header as well as opening the list: no other save is asked for
        // before the stored rows are read below.
        clerk.clickButton(u"Pošiljke");
        framework::xfrmstd* items = clerk.form();
        ASSERT_NE(items, header);
        EXPECT_EQ(clerk.title(), u"Pregled pojedinačnih pošiljki");
        EXPECT_TRUE(header->visible());
        EXPECT_EQ(clerk.stored("zbpos_z", "zbirpos_id"), QStringList({"ZB-77"}));
        EXPECT_EQ(clerk.stored("zbpos_z", "logstatcode"), QStringList({"010"}));

        clerk.key(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* item = clerk.form();
        ASSERT_NE(item, items);
        EXPECT_EQ(clerk.title(), u"* Unos / Ispravak  podataka o pojedinačnoj pošiljci");
        // The mark joins the header's position and a running number, here ZB-77 and 1.
        EXPECT_EQ(clerk.boxText(u"Id_poš.:"), u"ZB-77/ 1");
        showPage(clerk, QStringLiteral("Podaci o robi"));
        enter(clerk, u"Brutto:", u"20,50");
        // Index 1 takes the second box labelled "Brutto:", the warehouse gross; only the first one
        // was typed into.
        EXPECT_EQ(clerk.boxText(u"Brutto:", 1).trimmed(), u"20,50") << "the gross follows into the warehouse";
        enter(clerk, u"Kolete:", u"3");
        // One save writes the single shipment and moves the header's stored totals: 50 + 3
        // packages, 20,50 gross and a count of 1.
        clerk.clickButton(u"Spremi");
        EXPECT_FALSE(clerk.marked(item));
        EXPECT_EQ(clerk.form(), items);
        ASSERT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.stored("pojpos_z", "id_pojpos"), QStringList({"ZB-77/ 1"}));
        EXPECT_EQ(storedText(tdb, "zbpos_z", "pristiglo_koleta"), QStringList({"53"}));
        EXPECT_EQ(storedText(tdb, "zbpos_z", "pristiglo_brutto"), QStringList({"20,50"}));
        EXPECT_EQ(storedText(tdb, "zbpos_z", "pristiglo_posiljki"), QStringList({"1"}));

        // Ctrl+B asks; "Da" deletes and takes the single shipment off the header
        const ClerkSession::Box no = clerk.answer([&] { clerk.key(Qt::Key_B, Qt::ControlModifier); }, Qt::Key_N);
        EXPECT_EQ(no.text, u"Želite obrisati podatak ?");
        EXPECT_EQ(clerk.stored("pojpos_z", "id_pojpos").size(), 1);
        clerk.answer([&] { clerk.key(Qt::Key_B, Qt::ControlModifier); }, Qt::Key_D);
        EXPECT_TRUE(clerk.stored("pojpos_z", "id_pojpos").isEmpty());
        // The typed base survives the delete: 53 - 3 = 50, where a sum over the remaining rows
        // would give 0.
        EXPECT_EQ(storedText(tdb, "zbpos_z", "pristiglo_koleta"), QStringList({"50"}));
        EXPECT_EQ(storedText(tdb, "zbpos_z", "pristiglo_posiljki"), QStringList({"0"}));
        clerk.key(Qt::Key_Escape);
        EXPECT_EQ(clerk.form(), header);
        EXPECT_FALSE(items->visible());
    });
}

// Two lookups fill other boxes here: the driver brings a carrier and two registrations, the
// received single shipment brings its warehouse values. Both replace what a box already holds.
TEST(ConsolidatedClerkTest, ADispatchFromADriverAndAPickedSingleShipment)
{
    testsupport::TestDatabase tdb;
    platform::Database& db = tdb.db();
    // The picker shows only the driver and the carrier, yet the two registrations have to arrive
    // with the pick too.
    mdtest::registerPicker(R"({"form": "vozac", "table": "vozac", "caption": "Vozači",
                               "boxes": [{"field": "vozac"}, {"field": "prev_id"}]})");
    mdtest::lookupRow(db, "VOZAC", "vozac");
    addRow(db, "vozac", {{"vozac", "ANTE"}, {"prev_id", "JADRAN"}, {"vozilo_regbr", "RI-123-AB"},
                         {"vozilo_regbr_pr", "RI-456-CD"}});
    const QString received = addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "ULAZ"}, {"pozicija", "ZB-1"}});
    // Received and warehouse values differ, 120 against 90 and 5 against 4; with equal values the
    // checks below could not tell which pair was taken.
    addRow(db, "pojpos_z", {{"uq_iduzbpos", received}, {"item_id", "ZBPOS"}, {"oper_id", "ULAZ"},
                            {"id_pojpos", "ZB-1/ 1"}, {"logstatcode", "030"}, {"brutto", mdtest::dec("120")},
                            {"brkoleta", 5}, {"sklbrutto", mdtest::dec("90")}, {"sklbrkol", 4},
                            {"opirobe", "Tekstil"}});
    ClerkSession clerk(tdb);
    clerk.run([&] {
        framework::xfrmstd* list = clerk.open(u"Otprema zbirnih pošiljki");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(clerk.rows(), 0) << "a received header is not listed";
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(clerk.title(), u"* Otprema zbirnih pošiljki - unos/izmjena");
        EXPECT_EQ(clerk.box(u"Gran. šped.:"), nullptr);
        enter(clerk, u"Pozicija:", u"IZ-77");
        // Typed before the driver, because the driver's carrier "JADRAN" begins this text: a
        // prefix comparison would take the two as equal and leave the box as it is.
        enter(clerk, u"Prijevoznik:", u"JADRAN-TRANS");
        enter(clerk, u"Vozač:", u"ANTE");
        EXPECT_EQ(clerk.boxText(u"Prijevoznik:"), u"JADRAN") << "compared exactly, not as a prefix";
        EXPECT_EQ(clerk.boxText(u"Reg. br.:"), u"RI-123-AB");
        // The second box with this label holds the other registration, the one stored in
        // `vozilo_regbr_prik`.
        EXPECT_EQ(clerk.boxText(u"Reg. br.:", 1), u"RI-456-CD");
        clerk.clickButton(u"Pošiljke");
        framework::xfrmstd* items = clerk.form();
        EXPECT_EQ(clerk.title(), u"Pregled pojedinačnih pošiljki");
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(clerk.boxText(u"Id_poš.:"), u"IZ-77/ 1");
        EXPECT_NE(clerk.box(u"Izvoznik:"), nullptr);
        // Typing a received mark over the proposed one picks that single shipment, and the
        // dispatch keeps the mark, so two rows share it after the save.
        enter(clerk, u"Id_poš.:", u"ZB-1/ 1");
        showPage(clerk, QStringLiteral("Podaci o robi"));
        EXPECT_EQ(clerk.boxText(u"Brutto:").trimmed(), u"90,00") << "the warehouse gross is dispatched";
        EXPECT_EQ(clerk.boxText(u"Kolete:").trimmed(), u"4");
        clerk.clickButton(u"Spremi");
        EXPECT_EQ(clerk.form(), items);
        // In these lists the received row comes first and the dispatched one second. The pick
        // copies into a new row, which starts at status 010 and does not take over the 030.
        EXPECT_EQ(clerk.stored("pojpos_z", "id_pojpos"), QStringList({"ZB-1/ 1", "ZB-1/ 1"}));
        EXPECT_EQ(clerk.stored("pojpos_z", "oper_id"), QStringList({"ULAZ", "IZLAZ"}));
        EXPECT_EQ(clerk.stored("pojpos_z", "logstatcode"), QStringList({"030", "010"})) << "the picked row stays";
        EXPECT_EQ(clerk.stored("pojpos_z", "uq_iduzbpos").first(), received);
        EXPECT_EQ(storedText(tdb, "pojpos_z", "brutto"), QStringList({"120,00", "90,00"}));
        // The received header was added without totals and stays at 0,00; the dispatched header
        // alone gains the 90.
        EXPECT_EQ(storedText(tdb, "zbpos_z", "pristiglo_brutto"), QStringList({"0,00", "90,00"}));
        EXPECT_EQ(clerk.stored("zbpos_z", "prev_id"), QStringList({"", "JADRAN"}));
        EXPECT_EQ(clerk.stored("zbpos_z", "vozilo_regbr_prik"), QStringList({"", "RI-456-CD"}));
        clerk.key(Qt::Key_Escape);
    });
}

// <build>/screenshots: zbpos-header.png, the demo received header's form;
// zbpos-item-1.png and -2.png, the pages of its first single shipment.
TEST(ConsolidatedClerkTest, Screenshots)
{
    testsupport::TestDatabase tdb;
    QString error;
    // A negative result counts as failure, and `error` then gives the reason in the test's output.
    ASSERT_GE(platform::ConfigRows::apply(tdb.db(), QStringLiteral(":/data/rows"), &error), 0) << error.toStdString();
    ASSERT_GE(DemoData::apply(tdb.db(), &error), 0) << error.toStdString();
    const QString folder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots")).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList written;
    ClerkSession clerk(tdb);
    clerk.run([&] {
        framework::xfrmstd* list = clerk.open(u"Primljene zbirne pošiljke");
        ASSERT_NE(list, nullptr);
        ASSERT_GE(clerk.rows(), 1);
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(clerk.boxText(u"Pozicija:"), u"ZB-2023-001");
        // Takes the whole window as it stands, so the wanted form or page has to be in front
        // before the call. The path is noted even if the save failed, since EXPECT does not stop
        // the lambda.
        const auto shoot = [&](const char* name) {
            const QString file = QDir(folder).filePath(QString::fromLatin1(name));
            EXPECT_TRUE(clerk.window().grab().save(file, "PNG")) << file.toStdString();
            written << file;
        };
        shoot("zbpos-header.png");
        clerk.clickButton(u"Pošiljke");
        ASSERT_EQ(clerk.rows(), 3);
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(clerk.boxText(u"Id_poš.:"), u"ZB-2023-001/ 1");
        showPage(clerk, QStringLiteral("Podaci o robi"));
        shoot("zbpos-item-1.png");
        showPage(clerk, QStringLiteral("Obračun troškova"));
        shoot("zbpos-item-2.png");
    });
    // Goes over the pictures really reached: an ASSERT that left the lambda early leaves fewer
    // paths here. A file that Qt cannot decode gives a null image.
    for (const QString& file : std::as_const(written)) {
        EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
        std::printf("screenshot: %s\n", qPrintable(file));
    }
}

} // namespace
