// The single and air shipment form sets and the two browsers the clerk's way:
// opened from the navigator, a shipment added with Ctrl+N and typed into with Tab
// between the boxes, saved with Ctrl+W, a new one left with Esc, F5 on a box and
// Enter in the picker, F2 on the list, Space in the browsers; and pictures of the
// three pages of a demo single shipment and of an air shipment.

#include "app/demo/DemoData.h"
#include "framework/forms/xfrmstd.h"
#include "platform/db/ConfigRows.h"
#include "tests/masterdata/MasterDataFixture.h"
#include "tests/shipments/ShipmentClerkSteps.h"
#include "tests/support/ClerkSession.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using mdtest::addRow;
using mdtest::dec;
using shiptest::enter;
using shiptest::showPage;
using shiptest::storedText;
using shiptest::toList;
using testsupport::ClerkSession;

namespace {

// A received single shipment with its own header, for the dispatch and the export
// to pick.
void addReceived(platform::Database& db)
{
    // addRow hands back the key of the new header, which the shipment row stores in uq_iduzbpos.
    // Gross weight and packages differ on purpose between the two pairs of fields, 130 against
    // 120.5 and 4 against 3, so a test can tell which pair a dispatch took over.
    const QString header = addRow(db, "zbpos_z", {{"item_id", "POJPOS"}, {"oper_id", "ULAZ"}, {"pozicija", "PJ-1"},
                                                  {"zbirpos_id", "PJ-1"}, {"logstatcode", "010"}});
    addRow(db, "pojpos_z", {{"uq_iduzbpos", header}, {"item_id", "POJPOS"}, {"oper_id", "ULAZ"}, {"id_pojpos", "PJ-1"},
                            {"logstatcode", "010"}, {"id_uvoz", "SAVA-UVOZ"}, {"id_koris", "MAGNA"},
                            {"brutto", dec("130")}, {"brkoleta", 4}, {"sklbrutto", dec("120.5")}, {"sklbrkol", 3},
                            {"opirobe", "Tekstil"}, {"signo", "S-1"}});
}

// For captions that stand alone, without a box to look up. Hidden labels are passed over, so a
// text on a page that isn't showing doesn't count, and the text must match exactly.
bool hasLabel(ClerkSession& clerk, const QString& text)
{
    for (QLabel* l : clerk.form()->findChildren<QLabel*>())
        if (l->isVisible() && l->text() == text)
            return true;
    return false;
}

// What the clerk does in the next modal dialog, once it shows.
void inDialog(const std::function<void(QWidget*)>& steps)
{
    // Call this before the key that opens the dialog. That key press doesn't return until the
    // dialog closes, so the steps have to run from a timer inside the dialog's own event loop.
    auto* poll = new QTimer;
    // The count is shared because the callback outlives this function and runs many times; a local
    // int would be gone by the first tick.
    auto ticks = std::make_shared<int>(0);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, ticks, steps] {
        QWidget* d = QApplication::activeModalWidget();
        // a loaded machine may take seconds to open it: wait up to a minute
        if (!d && ++*ticks < 6000)
            return;
        // Stopped before the steps run, since their key presses can process events and a further
        // tick would start the steps a second time. deleteLater is used because the timer is still
        // emitting its signal here.
        poll->stop();
        poll->deleteLater();
        if (!d) {
            ADD_FAILURE() << "no dialog opened";
            return;
        }
        steps(d);
    });
    poll->start();
}

// Keys to whatever has the focus inside the dialog.
void dialogKey(QWidget* d, Qt::Key k)
{
    // The focus may be nowhere or in another window; the key then goes to the dialog itself, so it
    // can't land in the form behind it.
    QWidget* w = QApplication::focusWidget();
    QTest::keyClick(w && d->isAncestorOf(w) ? w : d, k);
}

void loadDemo(platform::Database& db)
{
    QString error;
    // A negative result means failure, while 0 rows applied is accepted. The configuration rows go
    // in before the demo data. A failing assertion leaves this function only, not the test that
    // called it.
    ASSERT_GE(platform::ConfigRows::apply(db, QStringLiteral(":/data/rows"), &error), 0) << error.toStdString();
    ASSERT_GE(DemoData::apply(db, &error), 0) << error.toStdString();
}

// Gives the first row whose cell equals the text exactly, or -1 when there is none; the caller has
// to check before clicking on it.
int rowOf(ClerkSession& clerk, const char* caption, const QString& text)
{
    for (int r = 0; r < clerk.rows(); ++r)
        if (clerk.cell(r, QString::fromUtf8(caption)) == text)
            return r;
    return -1;
}

// One shipment goes through its whole life in a single session: added, saved, opened again with
// the picker, previewed and deleted. Each part relies on the rows the one before it left, so the
// order of the blocks matters.
TEST(SingleShipmentClerkTest, SingleShipmentsReceivedFromTheNavigator)
{
    testsupport::TestDatabase tdb;
    ClerkSession clerk(tdb);
    clerk.run([&] {
        framework::xfrmstd* list = clerk.open(u"Prijem pojedinačnih pošiljki");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(clerk.title(), u"Prijem pojedinačnih pošiljki - pregled");
        EXPECT_TRUE(clerk.captions().contains(u"Id_poš."));
        EXPECT_EQ(clerk.rows(), 0);

        clerk.key(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* data = clerk.form();
        // The data form is a different object from the list. Both pointers are kept, and later
        // checks compare them with clerk.form() to see which of the two is in front.
        ASSERT_NE(data, list);
        EXPECT_EQ(clerk.title(), u"* Prijem pojedinačnih pošiljki - unos/izmjena");
        EXPECT_TRUE(clerk.area().contains(clerk.geometry()));
        EXPECT_FALSE(list->isEnabled());
        // Only the position is typed; the shipment mark is expected to take the same text by
        // itself.
        enter(clerk, u"Pozicija:", u"PJ-77");
        EXPECT_EQ(clerk.boxText(u"Id pošiljke:"), u"PJ-77");
        showPage(clerk, QStringLiteral("Roba"));
        // Two boxes on this page share the caption "Brutto:", and two share "Kolete:"; the last
        // argument picks the second. Different numbers go into each, so the checks after saving
        // show where each one went: the first weight, 1250,50, reaches pristiglo_brutto in the
        // header, and the second package count, 10, reaches sklbrkol.
        enter(clerk, u"Brutto:", u"1250,50");
        enter(clerk, u"Brutto:", u"1000", 1);
        enter(clerk, u"Kolete:", u"12");
        enter(clerk, u"Kolete:", u"10", 1);
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(clerk.marked(data));
        EXPECT_TRUE(list->isEnabled());
        // One save writes both tables: the shipment and its header carry the same mark, although
        // only one form was filled in.
        EXPECT_EQ(clerk.stored("pojpos_z", "id_pojpos"), QStringList({"PJ-77"}));
        EXPECT_EQ(clerk.stored("zbpos_z", "zbirpos_id"), QStringList({"PJ-77"}));
        EXPECT_EQ(storedText(tdb, "zbpos_z", "pristiglo_brutto"), QStringList({"1250,50"}));
        EXPECT_EQ(storedText(tdb, "zbpos_z", "sklbrkol"), QStringList({"10"}));
        EXPECT_EQ(clerk.stored("pojpos_z", "logstatcode"), QStringList({"010"}));
        showPage(clerk, QStringLiteral("Podaci o prijevozu"), data);
        EXPECT_EQ(clerk.boxText(u"Koleta", 1).trimmed(), u"12") << "the arrived packages follow the shipment";

        // a new one left with Esc leaves nothing
        toList(clerk, list);
        ASSERT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.cell(0, u"Id_poš."), u"PJ-77");
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        enter(clerk, u"Pozicija:", u"NE-1");
        clerk.key(Qt::Key_Escape);
        EXPECT_FALSE(clerk.marked(data));
        EXPECT_EQ(clerk.stored("pojpos_z", "id_pojpos"), QStringList({"PJ-77"}));
        // The header table is counted as well, because a new shipment brings a header with it and
        // leaving with Esc must not keep that one either.
        EXPECT_EQ(clerk.stored("zbpos_z", "uq_id").size(), 1);

        // F5 in the mark box: the shipment browser as picker, Enter hands the row back
        toList(clerk, list);
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        // Opening the saved row for editing reuses the same data form object instead of making
        // another.
        EXPECT_EQ(clerk.form(), data);
        clerk.clickBox(u"Id pošiljke:");
        // Selects the whole text first, so "PJ" replaces "PJ-77" and is not added to it. The
        // picker then opens with only the start of a mark in the box, and the full mark coming
        // back proves that it was the row that was picked.
        clerk.key(Qt::Key_A, Qt::ControlModifier);
        clerk.type(u"PJ");
        clerk.key(Qt::Key_F5);
        framework::xfrmstd* picker = clerk.form();
        ASSERT_NE(picker, data);
        EXPECT_EQ(clerk.title(), u"Pošiljke - pregled");
        ASSERT_EQ(clerk.rows(), 1);
        clerk.key(Qt::Key_Return);
        EXPECT_EQ(clerk.form(), data);
        EXPECT_EQ(clerk.boxText(u"Id pošiljke:"), u"PJ-77");
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(clerk.marked(data));

        // F2 on the list: the print manager with the list's print forms
        toList(clerk, list);
        clerk.key(Qt::Key_F2);
        ASSERT_EQ(clerk.form()->objectName(), u"printman");
        EXPECT_EQ(clerk.rows(), 2);
        EXPECT_EQ(clerk.cell(0, u"Naziv"), u"Obavijest o prispijeću pošiljke");
        EXPECT_EQ(clerk.cell(1, u"Naziv"), u"Obračun troškova i PDV-a");
        clerk.key(Qt::Key_Escape);
        EXPECT_EQ(clerk.form(), list);
        // a preview prints nothing: the status stays
        EXPECT_EQ(clerk.stored("pojpos_z", "logstatcode"), QStringList({"010"}));

        // Ctrl+B with "Ne" keeps it, with "Da" deletes it with its header
        const ClerkSession::Box no = clerk.answer([&] { clerk.key(Qt::Key_B, Qt::ControlModifier); }, Qt::Key_N);
        EXPECT_EQ(no.text, u"Želite obrisati podatak ?");
        EXPECT_EQ(clerk.stored("pojpos_z", "id_pojpos").size(), 1);
        clerk.answer([&] { clerk.key(Qt::Key_B, Qt::ControlModifier); }, Qt::Key_D);
        EXPECT_TRUE(clerk.stored("pojpos_z", "id_pojpos").isEmpty());
        EXPECT_TRUE(clerk.stored("zbpos_z", "uq_id").isEmpty());
        EXPECT_EQ(clerk.rows(), 0);
        clerk.key(Qt::Key_Escape);
        // Esc on the list closes the last form, so no form is left.
        EXPECT_EQ(clerk.form(), nullptr);
    });
}

TEST(SingleShipmentClerkTest, ADispatchPickedWithF5FromTheNavigator)
{
    testsupport::TestDatabase tdb;
    addReceived(tdb.db());
    ClerkSession clerk(tdb);
    clerk.run([&] {
        framework::xfrmstd* list = clerk.open(u"Otprema pojedinačnih pošiljki");
        ASSERT_NE(list, nullptr);
        // The seeded shipment is in the table already, but with direction "ULAZ", so the dispatch
        // list must start empty.
        EXPECT_EQ(clerk.rows(), 0);
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* data = clerk.form();
        EXPECT_EQ(clerk.title(), u"* Otprema pojedinačnih pošiljki - unos/izmjena");
        clerk.clickBox(u"Id pošiljke:");
        clerk.key(Qt::Key_F5);
        EXPECT_EQ(clerk.title(), u"Pošiljke - pregled");
        ASSERT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.cell(0, u"Id_poš."), u"PJ-1");
        clerk.key(Qt::Key_Return);
        EXPECT_EQ(clerk.form(), data);
        EXPECT_EQ(clerk.boxText(u"Id pošiljke:"), u"PJ-1");
        showPage(clerk, QStringLiteral("Roba"));
        EXPECT_EQ(clerk.boxText(u"Uvoznik:"), u"SAVA-UVOZ");
        EXPECT_EQ(clerk.boxText(u"Korisnik:"), u"MAGNA");
        // Both weight boxes start from sklbrutto, 120.5, and not from the gross weight of 130. The
        // same holds for packages: 3 are offered, not 4.
        EXPECT_EQ(clerk.boxText(u"Brutto:").trimmed(), u"120,50");
        EXPECT_EQ(clerk.boxText(u"Brutto:", 1).trimmed(), u"120,50");
        EXPECT_EQ(clerk.boxText(u"Kolete:").trimmed(), u"3");
        EXPECT_EQ(clerk.boxText(u"Signo:"), u"S-1");
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(clerk.marked(data));
        const QStringList kinds = clerk.stored("pojpos_z", "oper_id");
        // The dispatch is a second row beside the received one, which stays as it was: the weights
        // read 130,00 for the old row and 120,50 for the new one.
        EXPECT_EQ(kinds, QStringList({"ULAZ", "IZLAZ"}));
        EXPECT_EQ(storedText(tdb, "pojpos_z", "brutto"), QStringList({"130,00", "120,50"}));
        toList(clerk, list);
        EXPECT_EQ(clerk.form(), list);
        ASSERT_EQ(clerk.rows(), 1);
        clerk.key(Qt::Key_F2);
        ASSERT_EQ(clerk.form()->objectName(), u"printman");
        // A dispatch offers a single print form, where the list of received shipments offers two.
        ASSERT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.cell(0, u"Naziv"), u"Otpremnica");
        clerk.key(Qt::Key_Escape);
    });
}

TEST(SingleShipmentClerkTest, AirShipmentsImportedAndExportedFromTheNavigator)
{
    testsupport::TestDatabase tdb;
    addReceived(tdb.db());
    ClerkSession clerk(tdb);
    clerk.run([&] {
        framework::xfrmstd* list = clerk.open(u"Avionske pošiljke - UVOZ");
        EXPECT_EQ(clerk.title(), u"Avionske pošiljke - UVOZ - pregled");
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* data = clerk.form();
        EXPECT_EQ(clerk.title(), u"* Avionske pošiljke - UVOZ - unos/izmjena");
        // The position starts as 12 blanks and the ending "-I". "ALP-24-00009" is 12 characters
        // long, so the full text typed below has the same length as this pattern.
        EXPECT_EQ(clerk.boxText(u"Pozicija:"), u"            -I");
        EXPECT_EQ(clerk.boxText(u"Granična CI:"), u"41017");
        EXPECT_EQ(clerk.boxText(u"CI prijave"), u"41017");
        EXPECT_EQ(clerk.boxText(u"Šifra prometa:"), u"40");
        // A null box means that the form has no box with this caption: the air form leaves it out.
        EXPECT_EQ(clerk.box(u"Gran. šped.:"), nullptr);
        enter(clerk, u"Pozicija:", u"ALP-24-00009-I");
        EXPECT_EQ(clerk.boxText(u"Id pošiljke:"), u"ALP-24-00009-I");
        // The number is split over two boxes with one caption. The second part, 12345675, is found
        // after saving in vozilo_regbr_prik of the shipment row.
        enter(clerk, u"MAWB:", u"157");
        enter(clerk, u"MAWB:", u"12345675", 1);
        enter(clerk, u"Pošiljki", u"2");
        enter(clerk, u"Koleta", u"7");
        enter(clerk, u"Brutto", u"120,50");
        showPage(clerk, QStringLiteral("Roba"));
        // The goods page has no weight box here. The weight and packages typed on the first page
        // are the source instead, and saving brings 120,50 and 7 into the shipment row, as the
        // checks below show.
        EXPECT_EQ(clerk.box(u"Brutto:"), nullptr);
        EXPECT_NE(clerk.box(u"Popr_dok:"), nullptr);
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(clerk.marked(data));
        // These lists hold the seeded row first and the new one second, so the first value in each
        // also shows that saving left the other shipment alone.
        EXPECT_EQ(storedText(tdb, "pojpos_z", "brutto"), QStringList({"130,00", "120,50"}));
        EXPECT_EQ(storedText(tdb, "pojpos_z", "brkoleta"), QStringList({"4", "7"}));
        EXPECT_EQ(clerk.stored("pojpos_z", "vozilo_regbr_prik"), QStringList({"", "12345675"}));
        EXPECT_EQ(storedText(tdb, "zbpos_z", "pristiglo_posiljki"), QStringList({"0", "2"}));
        toList(clerk, list);
        clerk.key(Qt::Key_F2);
        ASSERT_EQ(clerk.form()->objectName(), u"printman");
        EXPECT_EQ(clerk.cell(0, u"Naziv"), u"Obavijest o prispijeću avionske pošiljke");
        clerk.key(Qt::Key_Escape);
        // The first Esc closes the print manager, this second one the list, so that the export
        // list can be opened next.
        clerk.key(Qt::Key_Escape);

        // the export: "-E", the exporter's captions, a recorded shipment picked by its mark
        clerk.open(u"Avionske pošiljke - IZVOZ");
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        data = clerk.form();
        EXPECT_EQ(clerk.boxText(u"Pozicija:"), u"            -E");
        EXPECT_NE(clerk.box(u"MAWB :"), nullptr);
        EXPECT_TRUE(hasLabel(clerk, QStringLiteral("Odjavljeno")));
        // Typing a complete mark fetches the recorded shipment without opening the picker.
        enter(clerk, u"Id pošiljke:", u"PJ-1");
        showPage(clerk, QStringLiteral("Roba"));
        // Only the captions change for an export. SAVA-UVOZ was seeded in id_uvoz and shows here
        // as "Izvoznik:", MAGNA in id_koris shows as "Pošiljatelj:".
        EXPECT_EQ(clerk.boxText(u"Izvoznik:"), u"SAVA-UVOZ");
        EXPECT_EQ(clerk.boxText(u"Pošiljatelj:"), u"MAGNA");
        EXPECT_NE(clerk.box(u"Primatelj:"), nullptr);
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(clerk.marked(data));
        EXPECT_EQ(clerk.stored("pojpos_z", "oper_id"), QStringList({"ULAZ", "ULAZ", "IZLAZ"}));
        // Three rows by now: the seeded one, the import saved above without a user, and the export
        // that copied MAGNA from the seeded one.
        EXPECT_EQ(clerk.stored("pojpos_z", "id_koris"), QStringList({"MAGNA", "", "MAGNA"}));
    });
}

TEST(SingleShipmentClerkTest, TheBrowsersFromTheNavigator)
{
    testsupport::TestDatabase tdb;
    addReceived(tdb.db());
    const QString air = addRow(tdb.db(), "zbpos_z", {{"item_id", "AWBPOS"}, {"oper_id", "IZLAZ"},
                                                     {"pozicija", "ALP-23-00002-E"}, {"vozilo_regbr", "157"}});
    // This shipment goes out, so its header key is stored in uq_idizbpos; the seeded received one
    // uses uq_iduzbpos. With both in the table, the browser has to show rows linked either way.
    addRow(tdb.db(), "pojpos_z", {{"uq_idizbpos", air}, {"item_id", "AWBPOS"}, {"oper_id", "IZLAZ"},
                                  {"id_pojpos", "ALP-23-00002-E"}});
    ClerkSession clerk(tdb);
    clerk.run([&] {
        framework::xfrmstd* list = clerk.open(u"Pošiljke");
        EXPECT_EQ(clerk.title(), u"Pošiljke - pregled");
        ASSERT_EQ(clerk.rows(), 2);
        // Ctrl+N and Ctrl+B do nothing here
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(clerk.form(), list);
        clerk.key(Qt::Key_B, Qt::ControlModifier);
        EXPECT_EQ(clerk.form(), list);
        EXPECT_EQ(clerk.stored("pojpos_z", "id_pojpos").size(), 2);
        // Space: the status dialog for the current row, "030" picked with the keys
        clerk.clickRow(1);
        // Set up before the key press below, which opens the dialog and waits for it.
        inDialog([](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), u"Postavljanje statusa pošiljke");
            for (int i = 0; i < 3; ++i)
                dialogKey(d, Qt::Key_Down);
            dialogKey(d, Qt::Key_Return);
        });
        clerk.key(Qt::Key_Space, Qt::ShiftModifier);
        // Only the clicked row gets the new status; the first keeps "010". The value is read from
        // the table directly, with no save in between.
        EXPECT_EQ(clerk.stored("pojpos_z", "logstatcode"), QStringList({"010", "030"}));
        // the data form fills the window and hides the list
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        framework::xfrmstd* data = clerk.form();
        ASSERT_NE(data, list);
        EXPECT_FALSE(list->visible());
        EXPECT_EQ(clerk.geometry().size(), clerk.area().size());
        // The second box with this caption writes to vozilo_regbr_prik of the header that belongs
        // to the current row, and the other header stays empty.
        enter(clerk, u"Reg. br.:", u"999", 1);
        EXPECT_TRUE(clerk.marked(data));
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        // Saving closes the data form and brings the list back by itself, so toList isn't needed
        // here as it is with the form sets above.
        EXPECT_EQ(clerk.form(), list);
        EXPECT_TRUE(list->visible());
        EXPECT_FALSE(data->visible());
        EXPECT_NE(clerk.geometry().size(), clerk.area().size()) << "the list keeps its own size";
        EXPECT_EQ(clerk.stored("zbpos_z", "vozilo_regbr_prik"), QStringList({"", "999"}));
        // Saving the data form must not undo the status that the dialog wrote before it.
        EXPECT_EQ(clerk.stored("pojpos_z", "logstatcode"), QStringList({"010", "030"}));
        clerk.key(Qt::Key_Escape);

        // the air browser lists only air shipments; its data form is the air one
        list = clerk.open(u"Avionske pošiljke");
        ASSERT_EQ(clerk.rows(), 1);
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(clerk.form(), list);
        clerk.key(Qt::Key_F2);
        ASSERT_EQ(clerk.form()->objectName(), u"printman");
        ASSERT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.cell(0, u"Naziv"), u"Obavijest o prispijeću avionske pošiljke");
        clerk.key(Qt::Key_Escape);
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        // The seed put 157 into vozilo_regbr, so this box shows that field under its air caption.
        EXPECT_EQ(clerk.boxText(u"MAWB:"), u"157");
        EXPECT_EQ(clerk.boxText(u"Pozicija:"), u"ALP-23-00002-E");
        clerk.key(Qt::Key_Escape);
    });
}

// <build>/screenshots: shipment-pojpos-1.png to -3.png, the pages "Podaci o
// prijevozu", "Roba" and "Obračun" of the demo single shipment received;
// shipment-awbpos-1.png to -3.png those of the demo air import.
TEST(SingleShipmentClerkTest, Screenshots)
{
    testsupport::TestDatabase tdb;
    loadDemo(tdb.db());
    // The folder lies next to the directory of the test program, not in the working directory, so
    // the pictures land in the same place wherever the test is started from. mkpath also succeeds
    // when the folder is already there.
    const QString folder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots")).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList written;
    ClerkSession clerk(tdb);
    clerk.run([&] {
        struct Form {
            const char* button;
            const char* mark;
            const char* file;
        } forms[] = {{"Prijem pojedinačnih pošiljki", "ALPE-23-0001", "shipment-pojpos"},
                     {"Avionske pošiljke - UVOZ", "ALP-23-00001-I", "shipment-awbpos"}};
        for (const Form& f : forms) {
            SCOPED_TRACE(f.button);
            framework::xfrmstd* list = clerk.open(QString::fromUtf8(f.button));
            // The row is looked up by its mark, because the demo data may list other shipments
            // too. Without a match the index is -1, and the assertion stops before the click.
            const int row = rowOf(clerk, "Id_poš.", QString::fromLatin1(f.mark));
            ASSERT_GE(row, 0);
            clerk.clickRow(row);
            clerk.key(Qt::Key_I, Qt::ControlModifier);
            EXPECT_EQ(clerk.boxText(u"Id pošiljke:").trimmed(), QString::fromLatin1(f.mark));
            int page = 1;
            for (const char* caption : {"Podaci o prijevozu", "Roba", "Obračun"}) {
                showPage(clerk, QString::fromUtf8(caption));
                // The number goes up with each page, so the three captions give -1, -2 and -3. Two
                // forms make six files, and their order here must stay in step with the names
                // promised above.
                const QString file = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(f.file).arg(page++));
                EXPECT_TRUE(clerk.window().grab().save(file, "PNG")) << file.toStdString();
                written << file;
            }
            // Esc leaves the data form, and the second one below closes the list, so the next form
            // starts with nothing open.
            clerk.key(Qt::Key_Escape);
            toList(clerk, list);
            clerk.key(Qt::Key_Escape);
        }
    });
    // Each file is read back after the session ends: a picture that is missing or can't be decoded
    // loads as a null image and fails here, even if saving reported success.
    for (const QString& file : std::as_const(written)) {
        EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
        std::printf("screenshot: %s\n", qPrintable(file));
    }
}

} // namespace
