// The export and import windows the clerk's way: opened from the navigator, driven
// by clicks and keys only; what they show, the file written into a faked dialog,
// the posted marks and the rows taken in.

#include "framework/controls/xpgfstd.h"
#include "framework/forms/xfrm.h"
#include "interchange/documents/DocumentKinds.h"
#include "interchange/documents/DocumentSelection.h"
#include "interchange/exporting/DocumentExport.h"
#include "interchange/packet/PacketReader.h"
#include "interchange/windows/RecordsDialog.h"
#include "interchange/windows/WindowServices.h"
#include "tests/interchange/InterchangeFixture.h"
#include "tests/interchange/exporting/GoldenDatabase.h"
#include "tests/support/ClerkSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using testsupport::ClerkSession;

namespace {

// Drives the export and import windows through a ClerkSession on a test database, with the file
// dialog, the progress display and the clock replaced by fakes. The fixture hands the fakes to
// WindowServices before a test body runs and takes them back afterwards. A test sets the dialog's
// answer first, does its clicks and keys inside clerk.run, and checks the file or the tables once
// run is over. The helpers work on whichever window is active at the moment of the call, so a
// window has to be opened before they are used.
class ExchangeWindowsClerkTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the addresses handed over belong to finished
    // fakes.
    ExchangeWindowsClerkTest()
    {
        interchange::WindowServices::setDialogs(&dialogs);
        interchange::WindowServices::setProgress(&progress);
        interchange::WindowServices::setClock(&clock);
    }
    // The body runs before the members are destroyed, so the pointers are withdrawn while the
    // fakes still live; left registered, they would dangle into the next test.
    ~ExchangeWindowsClerkTest() override
    {
        interchange::WindowServices::setDialogs(nullptr);
        interchange::WindowServices::setProgress(nullptr);
        interchange::WindowServices::setClock(nullptr);
    }

    // Null when no form is active, hence the ASSERT_NE on it after an open, before tabs() or
    // shown() go through the pointer.
    QWidget* window() const { return clerk.activeForm(); }
    QString title() const
    {
        QMdiSubWindow* sw = clerk.mdi()->activeSubWindow();
        return sw ? sw->windowTitle() : QString();
    }
    QTabBar* tabs() const { return window()->findChild<framework::xpgfstd*>()->tabBar(); }
    QString page() const { return tabs()->tabText(tabs()->currentIndex()); }
    // Finds the page by its caption and clicks the middle of its tab. An unknown caption is
    // recorded as a failure but does not stop the test, which goes on with the page already in
    // front.
    void clickTab(const QString& caption)
    {
        QTabBar* bar = tabs();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == caption) {
                clerk.click(bar, bar->tabRect(i).center());
                return;
            }
        ADD_FAILURE() << "no page " << caption.toStdString();
    }
    // Takes the first visible child of the given type and object name; a hidden one is passed
    // over. Null means there is none on view, and the older export's test uses that to show that
    // its filter box does not exist.
    template <class T>
    T* shown(const char* name) const
    {
        for (T* w : window()->findChildren<T*>(QString::fromLatin1(name)))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    // The tick of a row of the grid on view, clicked.
    void clickTick(int row)
    {
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // grid itself. Rows count from 0 and the tick is in column 0.
        QTableView* g = clerk.grid();
        clerk.click(g->viewport(), g->visualRect(g->model()->index(row, 0)).center());
    }
    // A date typed over the box after the label.
    void typeDate(QStringView label, const char* digits)
    {
        // The click brings the focus, Home puts the cursor before the first digit. The digits are
        // day, month and year without the dots: "15032024" for 15.03.2024.
        clerk.clickBox(label);
        clerk.key(Qt::Key_Home);
        clerk.type(QString::fromLatin1(digits));
    }
    // Reads the grid on view from top to bottom. Cells are trimmed, so padding does not enter the
    // comparisons.
    QStringList column(QStringView caption)
    {
        QStringList out;
        for (int r = 0; r < clerk.rows(); ++r)
            out << clerk.cell(r, caption).trimmed();
        return out;
    }
    // For a button that ends in a message: the click is passed as a callable to be made inside
    // answer, Return is the key for the reply, and the text of the message comes back.
    QString said(const QString& button)
    {
        return clerk.answer([&] { clerk.clickButton(button); }, Qt::Key_Return, Qt::NoModifier).text;
    }

    // Declared before the clerk, which is built on it, and so destroyed after it.
    testsupport::TestDatabase tdb;
    ClerkSession clerk{tdb};
    QTemporaryDir dir;
    ictest::FakeDialogs dialogs;
    ictest::FakeProgress progress;
    // Later than the sample documents of 15 and 16 March, so the period has to be typed before
    // they are listed.
    ictest::FakeClock clock{QDate(2024, 3, 20)};
};

} // namespace

TEST_F(ExchangeWindowsClerkTest, ExportOfTheInternalPacketFromTheNavigator)
{
    ictest::SenderDocuments docs(tdb.db());
    const QString file = dir.filePath(QStringLiteral("paket.xml"));
    dialogs.answer = file;
    clerk.run([&] {
        clerk.open(u"Slanje podataka");
        // A failed ASSERT inside the lambda leaves the lambda alone; the checks after run are
        // still made.
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(title(), u"Slanje podataka");
        EXPECT_TRUE(clerk.area().contains(clerk.mdi()->activeSubWindow()->geometry()));
        EXPECT_EQ(tabs()->count(), 4);
        EXPECT_EQ(page(), u"Odabir");
        // at start: every kind ticked, today to today, only what is not posted
        EXPECT_EQ(clerk.captions(), QStringList({" ", "ID", "Vrsta dokumenta"}));
        EXPECT_EQ(column(u"ID"), QStringList({"ZBPOS", "POJPOS", "AWBPOS", "SPEDFAKT", "SDEVFAKT", "AWBFAKT", "ADEVFAKT"}));
        EXPECT_EQ(column(u" "), QStringList(7, QStringLiteral(".T.")));
        // Both boxes start from the fake clock's day, not from the real date.
        EXPECT_EQ(clerk.boxText(u"Izdvoji dokumente napravljene u periodu  od"), u"20.03.2024");
        EXPECT_EQ(clerk.boxText(u"do"), u"20.03.2024");
        ASSERT_NE(shown<QCheckBox>("notaccounted"), nullptr);
        EXPECT_TRUE(shown<QCheckBox>("notaccounted")->isChecked());

        // Both ends of the period count: documents of 15 March and of 16 March are in the list
        // below.
        typeDate(u"Izdvoji dokumente napravljene u periodu  od", "15032024");
        typeDate(u"do", "16032024");
        clerk.click(shown<QCheckBox>("notaccounted"));   // the posted air invoice too
        EXPECT_FALSE(shown<QCheckBox>("notaccounted")->isChecked());
        clerk.clickButton(u"Izdvoji dokumente");
        EXPECT_EQ(page(), u"Dokumenti");
        EXPECT_EQ(clerk.captions(), QStringList({" ", "ID", "Oznaka dokumenta", "Datum dokumenta"}));
        // The order follows the kinds first, as the dates beside it show: 15, 16, 15, 16 March.
        EXPECT_EQ(column(u"Oznaka dokumenta"), QStringList({"ZB-24-1", "PI-24-7", "12-24", "A-3-24"}));
        EXPECT_EQ(column(u"Datum dokumenta"), QStringList({"15.03.2024", "16.03.2024", "15.03.2024", "16.03.2024"}));
        // the consolidated shipment stays home
        clickTick(0);
        EXPECT_EQ(column(u" "), QStringList({".F.", ".T.", ".T.", ".T."}));

        clerk.clickButton(u"Pripremi dokumente za slanje");
        EXPECT_EQ(page(), u"Pakiranje");
        auto* format = shown<QComboBox>("packetformat");
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->currentText(), u"SAP R3 v1.0 - sheme iz šifarnika");
        // Turns the marking on and also leaves the focus on this box, from where Backtab steps
        // back to the format list.
        clerk.click(shown<QCheckBox>("makeaccounted"));
        clerk.key(Qt::Key_Backtab);
        EXPECT_EQ(clerk.focused(), format);
        // Home picks the first entry of the list without opening it.
        clerk.key(Qt::Key_Home);
        EXPECT_EQ(format->currentText(), u"Interni v1.0");
        clickTab(QStringLiteral("Slanje"));
        EXPECT_FALSE(clerk.activeForm()->findChild<QWidget*>(QStringLiteral("Command2"))->isEnabled());
        const QString told = said(QStringLiteral("Snimi na disk"));
        EXPECT_TRUE(told.startsWith(QStringLiteral("Podaci su zapisani u datoteku ") + file)) << told.toStdString();
        // Three documents are packed but two are invoices, 12-24 and A-3-24; PI-24-7 is not
        // counted. A-3-24 was posted before and is counted all the same.
        EXPECT_TRUE(told.contains(u"Označeno kao proknjiženo: 2 računa.")) << told.toStdString();
    });
    // The fake dialog keeps what it was asked with; the proposed name comes without the extension,
    // which is given apart.
    EXPECT_EQ(dialogs.prompt, u"Snimi datoteku s podacima");
    EXPECT_EQ(dialogs.proposed, u"ZORVANETAData");
    EXPECT_EQ(dialogs.extension, u"XML");
    // The file is read back with the program's own reader, which gets the tables of the test
    // database by name through the callback.
    const auto read = interchange::PacketReader::read(ictest::readFile(file),
                                                      [this](const QString& t) { return tdb.db().table(t); });
    ASSERT_TRUE(read.ok()) << read.errors.join(u'\n').toStdString();
    QStringList packed;
    for (const auto& d : read.documents)
        packed << d.docTypeId + u' ' + d.oznDok;
    // ZB-24-1, unticked above, is missing; the other three keep the order of the list.
    EXPECT_EQ(packed, QStringList({"POJPOS PI-24-7", "SPEDFAKT 12-24", "ADEVFAKT A-3-24"}));
    const int accounted = tdb.db().table(u"faktura_z")->fieldIndex(u"accounted");
    // This row proves the marking, since the air invoice below was posted from the start and
    // merely has to stay so.
    EXPECT_TRUE(ictest::rowOf(tdb.db(), QStringLiteral("faktura_z"), docs.invoice)[accounted].logical());
    EXPECT_TRUE(ictest::rowOf(tdb.db(), QStringLiteral("faktura_z"), docs.airInvoice)[accounted].logical());
}

TEST_F(ExchangeWindowsClerkTest, OrbikasOneOneChosenByKeysWritesTheListedInvoices)
{
    const QList<interchange::SelectedDocument> golden = ictest::goldenDatabase(tdb.db());
    // Moved before the window is opened, so that the window starts on a day in 2013.
    clock.day = QDate(2013, 3, 15);
    const QString file = dir.filePath(QStringLiteral("Q4IF1300001.TXT"));
    dialogs.answer = file;
    clerk.run([&] {
        clerk.open(u"Slanje podataka");
        ASSERT_NE(window(), nullptr);
        typeDate(u"Izdvoji dokumente napravljene u periodu  od", "01012009");
        typeDate(u"do", "31122013");
        clerk.clickButton(u"Izdvoji dokumente");
        // The typed years 2009 to 2013 take in the whole golden set; a shorter period would break
        // this count.
        EXPECT_EQ(clerk.rows(), golden.size());
        clerk.clickButton(u"Pripremi dokumente za slanje");
        auto* format = shown<QComboBox>("packetformat");
        // The box is clicked for the focus as well: Backtab from it reaches the format list.
        clerk.click(shown<QCheckBox>("makeaccounted"));
        clerk.click(shown<QCheckBox>("makeaccounted"));   // on and off again: nothing is marked
        clerk.key(Qt::Key_Backtab);
        // From the first entry, Interni v1.0, two steps down pass ORBIKAS v1.0 and stop at v1.1.
        clerk.key(Qt::Key_Home);
        clerk.key(Qt::Key_Down);
        clerk.key(Qt::Key_Down);
        EXPECT_EQ(format->currentText(), u"ORBIKAS v1.1 - sheme iz šifarnika");
        clickTab(QStringLiteral("Slanje"));
        const QString told = said(QStringLiteral("Snimi na disk"));
        EXPECT_TRUE(told.startsWith(u"Podaci su zapisani")) << told.toStdString();
    });
    EXPECT_EQ(dialogs.proposed, u"Q4IF1300001");
    EXPECT_EQ(dialogs.extension, u"TXT");
    // the golden invoices, listed by kind, date and number: the file the export writes
    // for them in that order
    interchange::DocumentSelection::Criteria c{interchange::DocumentKinds::ids(), QDate(2009, 1, 1),
                                               QDate(2013, 12, 31), true};
    const auto listed = interchange::DocumentSelection::select(tdb.db(), c);
    ASSERT_TRUE(listed);
    // A second dialog with its own answer, so the direct export does not overwrite the file
    // written by the window.
    ictest::FakeDialogs again;
    again.answer = dir.filePath(QStringLiteral("again.txt"));
    interchange::DocumentExport(tdb.db(), clock, again).save(*listed, QStringLiteral("ORBIKAS_1_1"), false);
    const QByteArray written = ictest::readFile(file);
    // Two empty files would also compare equal below, so emptiness is ruled out first.
    EXPECT_FALSE(written.isEmpty());
    EXPECT_EQ(written, ictest::readFile(*again.answer));
    const int accounted = tdb.db().table(u"faktura_z")->fieldIndex(u"accounted");
    // The marking box ended switched off, so the export must leave every golden invoice unposted.
    for (const auto& d : golden)
        EXPECT_FALSE(ictest::rowOf(tdb.db(), QStringLiteral("faktura_z"), d.uqId)[accounted].logical());
}

TEST_F(ExchangeWindowsClerkTest, TheOlderExportPacksEveryListedRowAndShowsThePacket)
{
    ictest::SenderDocuments docs(tdb.db());
    const QString file = dir.filePath(QStringLiteral("pelu.xml"));
    dialogs.answer = file;
    clerk.run([&] {
        clerk.open(u"Slanje podataka za PELU");
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(title(), u"Slanje podataka za PELU");
        EXPECT_EQ(tabs()->count(), 3);
        EXPECT_EQ(clerk.captions(), QStringList({"lselected", "doctypeid", "doctypename"}));
        EXPECT_EQ(shown<QCheckBox>("notaccounted"), nullptr);
        typeDate(u"Izdvoji dokumente napravljene u periodu  od", "15032024");
        typeDate(u"do", "16032024");
        clerk.clickButton(u"Izdvoji dokumente");
        // Listing does not turn the page in this variant, so the test goes to the documents
        // itself.
        EXPECT_EQ(page(), u"Odabir");
        clickTab(QStringLiteral("Dokumenti"));
        EXPECT_EQ(clerk.captions(), QStringList({"lselected", "doctypeid", "uq_id", "ozn_dok", "docdate"}));
        // posted invoices are listed; an unticked row is packed all the same
        EXPECT_EQ(column(u"ozn_dok"), QStringList({"ZB-24-1", "PI-24-7", "12-24", "A-3-24"}));
        clickTick(3);
        EXPECT_EQ(clerk.cell(3, u"lselected"), u".F.");

        // Stays -1 if the dialog never appears, which then fails the count below.
        int shownRows = -1;
        // Set up before the click, because the click does not return while the modal dialog is
        // open. The timer fires in a running event loop, waits up to two seconds for the dialog,
        // counts its rows and closes it with Escape.
        QTimer::singleShot(0, [&] {
            if (!QTest::qWaitFor(
                    [] { return qobject_cast<interchange::RecordsDialog*>(QApplication::activeModalWidget()); }, 2000))
                return;
            auto* d = qobject_cast<interchange::RecordsDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            shownRows = d->findChild<QTableView*>()->model()->rowCount();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        clerk.clickButton(u"Pripremi dokumente za slanje");
        EXPECT_EQ(shownRows, 10);   // four headers and their six child records
        clickTab(QStringLiteral("Pakiranje i slanje"));
        // The first 30 characters are the fixed sentence with its closing space; the file name
        // after it is left out.
        EXPECT_EQ(said(QStringLiteral("Snimi")).left(30), u"Podaci su zapisani u datoteku ");
    });
    const auto read = interchange::PacketReader::read(ictest::readFile(file),
                                                      [this](const QString& t) { return tdb.db().table(t); });
    ASSERT_TRUE(read.ok()) << read.errors.join(u'\n').toStdString();
    // Four documents although row 3 was unticked: here the tick does not decide what is packed.
    EXPECT_EQ(read.documents.size(), 4);
    const int accounted = tdb.db().table(u"faktura_z")->fieldIndex(u"accounted");
    EXPECT_FALSE(ictest::rowOf(tdb.db(), QStringLiteral("faktura_z"), docs.invoice)[accounted].logical());
}

TEST_F(ExchangeWindowsClerkTest, ImportOfTheDemoPacket)
{
    dialogs.answer = QStringLiteral(SOURCE_DIR "/data/demo/packet/ZORVANETAData.XML");
    // Counted beforehand, so the checks after the import measure what it added and not what the
    // database already held.
    const int headers = ictest::rowCount(tdb.db(), QStringLiteral("zbpos_z"));
    const int invoices = ictest::rowCount(tdb.db(), QStringLiteral("faktura_z"));
    clerk.run([&] {
        clerk.open(u"Prijem dokumenata");
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(title(), u"Prijem dokumenata");
        EXPECT_EQ(page(), u"Prijem podataka");
        EXPECT_FALSE(window()->findChild<QWidget*>(QStringLiteral("cmdreceivemail"))->isEnabled());
        clerk.clickButton(u"Učitaj datoteku");
        EXPECT_EQ(page(), u"Odabir dokumenata");
        // the period of the packet
        EXPECT_NE(clerk.boxText(u"Izdvoji dokumente napravljene u periodu  od"), u"20.03.2024");
        clerk.clickButton(u"Izdvoji dokumente");
        EXPECT_EQ(page(), u"Učitavanje");
        EXPECT_EQ(clerk.captions(), QStringList({" ", "ID", "Ključ", "Oznaka dokumenta", "Datum dokumenta"}));
        EXPECT_EQ(column(u"ID"), QStringList({"ZBPOS", "SPEDFAKT"}));
        const QString told = said(QStringLiteral("Učitaj odabrane dokumente"));
        EXPECT_TRUE(told.contains(u'2')) << told.toStdString();
    });
    // One ZBPOS and one SPEDFAKT were listed, so each header table grows by one.
    EXPECT_EQ(ictest::rowCount(tdb.db(), QStringLiteral("zbpos_z")), headers + 1);
    EXPECT_EQ(ictest::rowCount(tdb.db(), QStringLiteral("faktura_z")), invoices + 1);
    // These two are whole counts, not differences: rows added to these tables by the test database
    // itself would change them.
    EXPECT_EQ(ictest::rowCount(tdb.db(), QStringLiteral("faktura_s")), 2);
    EXPECT_EQ(ictest::rowCount(tdb.db(), QStringLiteral("pojpos_z")), 2);
}
