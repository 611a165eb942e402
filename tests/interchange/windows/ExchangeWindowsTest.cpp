// The export and import windows through their own calls: the period refused, the
// list made again, the dialog cancelled, the older export's packet as built, and
// the import's refused file, new file and empty choice.

#include "framework/forms/FrameworkContext.h"
#include "framework/controls/xpgfstd.h"
#include "framework/controls/xtxtstd.h"
#include "framework/binding/xchkstd.h"
#include "framework/messages/MessageSink.h"
#include "interchange/packet/PacketReader.h"
#include "interchange/windows/ReceiverWindow.h"
#include "interchange/windows/RecordsDialog.h"
#include "interchange/windows/SelectionPage.h"
#include "interchange/windows/SenderWindow.h"
#include "interchange/windows/TickGrid.h"
#include "interchange/windows/WindowServices.h"
#include "interchange/windows/WorkCursors.h"
#include "tests/interchange/InterchangeFixture.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace interchange;

namespace {

// Calls the methods of SenderWindow and ReceiverWindow directly, without navigator or clicks, and
// checks their results, the messages in the sink and the documents held in the window's session.
// The fixture puts a database with sample documents and the sink into the FrameworkContext, and
// the fakes into WindowServices, before a window is built. The export goes from listDocuments to
// save, with prepare between them in the older variant. The import goes from readFile to
// listDocuments. Tests clear the sink before the step whose messages they count.
class ExchangeWindowsTest : public ::testing::Test {
protected:
    // The sample documents go into the database in the initializer, which works because tdb is
    // declared before docs.
    ExchangeWindowsTest() : docs(tdb.db())
    {
        framework::FrameworkContext& ctx = framework::FrameworkContext::instance();
        ctx.setDatabase(&tdb.db());
        ctx.setSink(&sink);
        WindowServices::setDialogs(&dialogs);
        WindowServices::setProgress(&progress);
        WindowServices::setClock(&clock);
    }
    // Runs while the fakes and the sink still exist, so none of them stays registered after its
    // end.
    ~ExchangeWindowsTest() override
    {
        WindowServices::setDialogs(nullptr);
        WindowServices::setProgress(nullptr);
        WindowServices::setClock(nullptr);
        framework::FrameworkContext::instance().setSink(nullptr);
    }

    // An unticked document gets " (ne)" after its number, so one comparison covers order and
    // ticks: "PI-24-7 (ne)".
    static QStringList numbers(const QList<SelectedDocument>& list)
    {
        QStringList out;
        for (const SelectedDocument& d : list)
            out << d.oznDok + (d.selected ? QString() : QStringLiteral(" (ne)"));
        return out;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto& e : sink.entries())
            out << e.text;
        return out;
    }
    // Sets the text as it is, so impossible dates such as 31.02.2024 reach the window's own check.
    static void period(SelectionPage* p, const char* from, const char* to)
    {
        p->startBox()->setText(QString::fromLatin1(from));
        p->endBox()->setText(QString::fromLatin1(to));
    }

    testsupport::TestDatabase tdb;
    ictest::SenderDocuments docs;
    framework::MessageSink sink;
    QTemporaryDir dir;
    ictest::FakeDialogs dialogs;
    ictest::FakeProgress progress;
    ictest::FakeClock clock{QDate(2024, 3, 16)};
};

} // namespace

TEST_F(ExchangeWindowsTest, TheExportListsAgainAndRefusesABadPeriod)
{
    // The variant decides the pages, the filter box and the way of packing; it is found by its id.
    SenderWindow w(*SenderVariant::find(QStringLiteral("sender")));
    EXPECT_TRUE(w.closable());
    EXPECT_EQ(w.format(), u"SAP_R_3");
    EXPECT_FALSE(w.markBox()->isChecked());
    EXPECT_EQ(w.selection()->startBox()->text(), u"16.03.2024");

    // a period that is no period: told, the list left as it was
    for (const auto& [from, to] : {std::pair{"15.03.2024", "14.03.2024"}, {"31.02.2024", "16.03.2024"}, {"", ""}}) {
        sink.clear();
        period(w.selection(), from, to);
        EXPECT_FALSE(w.listDocuments()) << from;
        EXPECT_EQ(sink.entries().size(), 1) << from;
        EXPECT_TRUE(WorkCursors::documents(w.session()).isEmpty());
    }

    period(w.selection(), "15.03.2024", "16.03.2024");
    ASSERT_TRUE(w.listDocuments());
    // the posted air invoice is left out while the filter is on
    EXPECT_EQ(numbers(WorkCursors::documents(w.session())), QStringList({"ZB-24-1", "PI-24-7", "12-24"}));
    // Row 1 is PI-24-7, column 0 its tick. The change shows at once in the session's documents,
    // not just in the grid.
    w.documentsGrid()->toggle(1, 0);
    EXPECT_EQ(numbers(WorkCursors::documents(w.session())), QStringList({"ZB-24-1", "PI-24-7 (ne)", "12-24"}));
    w.selection()->notAccounted()->setChecked(false);
    ASSERT_TRUE(w.listDocuments());
    // the same list once, every row ticked again
    EXPECT_EQ(numbers(WorkCursors::documents(w.session())), QStringList({"ZB-24-1", "PI-24-7", "12-24", "A-3-24"}));
    // no kind ticked: an empty list
    TickGrid* kinds = w.selection()->kindsGrid();
    // Every kind starts ticked, so one toggle per row clears them all.
    for (int r = 0; r < kinds->gridmodel()->rowCount(); ++r)
        kinds->toggle(r, 0);
    EXPECT_TRUE(WorkCursors::tickedKinds(w.session()).isEmpty());
    // An empty result still counts as success; false is kept for a refused period.
    ASSERT_TRUE(w.listDocuments());
    EXPECT_TRUE(WorkCursors::documents(w.session()).isEmpty());
}

TEST_F(ExchangeWindowsTest, ACancelledDialogWritesAndMarksNothing)
{
    SenderWindow w(*SenderVariant::find(QStringLiteral("sender")));
    period(w.selection(), "15.03.2024", "16.03.2024");
    ASSERT_TRUE(w.listDocuments());
    // Marking is on, so an invoice posted in spite of the cancel would show in the last check.
    w.markBox()->setChecked(true);
    sink.clear();
    // An empty answer stands for the cancelled dialog. It is asked once, and no message follows.
    dialogs.answer.reset();
    EXPECT_FALSE(w.save());
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_TRUE(sink.entries().isEmpty());
    const int accounted = tdb.db().table(u"faktura_z")->fieldIndex(u"accounted");
    EXPECT_FALSE(ictest::rowOf(tdb.db(), QStringLiteral("faktura_z"), docs.invoice)[accounted].logical());
}

TEST_F(ExchangeWindowsTest, TheOlderExportWritesThePacketAsLastBuilt)
{
    SenderWindow w(*SenderVariant::find(QStringLiteral("sendtopelu")));
    EXPECT_EQ(w.pages()->count(), 3);
    EXPECT_EQ(w.selection()->notAccounted(), nullptr);
    // Saves under the given name, reads the file back and returns its document numbers. The answer
    // is set anew on each call, so the files stay side by side for comparison.
    const auto packed = [&](const char* name) {
        dialogs.answer = dir.filePath(QString::fromLatin1(name));
        sink.clear();
        EXPECT_TRUE(w.save());
        const auto read = PacketReader::read(ictest::readFile(*dialogs.answer),
                                             [this](const QString& t) { return tdb.db().table(t); });
        EXPECT_TRUE(read.ok()) << read.errors.join(u'\n').toStdString();
        QStringList out;
        for (const auto& d : read.documents)
            out << d.oznDok;
        return out;
    };
    // before any packing: a packet without rows
    EXPECT_TRUE(packed("prazan.xml").isEmpty());
    EXPECT_TRUE(ictest::readFile(dir.filePath(QStringLiteral("prazan.xml"))).startsWith("<?xml"));

    period(w.selection(), "15.03.2024", "16.03.2024");
    ASSERT_TRUE(w.listDocuments());
    EXPECT_EQ(w.pages()->currentIndex(), 0);
    // Must be waiting before prepare is called, because prepare shows the packet in a modal dialog
    // and returns after it is closed.
    QTimer::singleShot(0, [] {
        if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 2000))
            return;
        if (auto* d = qobject_cast<RecordsDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    ASSERT_TRUE(w.prepare());
    const QStringList first = packed("prvi.xml");
    EXPECT_EQ(first, QStringList({"ZB-24-1", "PI-24-7", "12-24", "A-3-24"}));
    // Saving again does not build again: the second file is the same byte for byte.
    EXPECT_EQ(packed("ponovo.xml"), first);
    EXPECT_EQ(ictest::readFile(dir.filePath(QStringLiteral("ponovo.xml"))),
              ictest::readFile(dir.filePath(QStringLiteral("prvi.xml"))));
    // a new list without packing again: still the packet built before
    period(w.selection(), "16.03.2024", "16.03.2024");
    ASSERT_TRUE(w.listDocuments());
    EXPECT_EQ(packed("drugi.xml"), first);
    EXPECT_EQ(ictest::readFile(dir.filePath(QStringLiteral("drugi.xml"))),
              ictest::readFile(dir.filePath(QStringLiteral("prvi.xml"))));
}

TEST_F(ExchangeWindowsTest, TheImportRefusesABadFileAndEmptiesTheListForANewOne)
{
    const QString demo = QStringLiteral(SOURCE_DIR "/data/demo/packet/ZORVANETAData.XML");
    const QString bad = dir.filePath(QStringLiteral("los.xml"));
    ASSERT_TRUE(ictest::writeFile(bad, "nije XML"));
    ReceiverWindow w;
    EXPECT_TRUE(w.closable());

    sink.clear();
    // Refused with one message, even before a file has been read.
    EXPECT_FALSE(w.importSelected());   // nothing read, nothing chosen
    EXPECT_EQ(sink.entries().size(), 1);

    dialogs.answer = demo;
    ASSERT_TRUE(w.readFile());
    const QString from = w.selection()->startBox()->text();
    // The start box held the clock's day until now, so the new date comes from the packet.
    EXPECT_NE(from, u"16.03.2024");
    ASSERT_TRUE(w.listDocuments());
    const QList<SelectedDocument> listed = WorkCursors::documents(w.session());
    EXPECT_EQ(listed.size(), 2);

    // a refused file is told by name and leaves packet and list as they were
    sink.clear();
    dialogs.answer = bad;
    EXPECT_FALSE(w.readFile());
    ASSERT_EQ(sink.entries().size(), 1);
    // The message must carry the full path of the refused file.
    EXPECT_TRUE(sink.entries().first().text.contains(bad)) << sink.entries().first().text.toStdString();
    EXPECT_EQ(w.packet().size(), 2);
    EXPECT_EQ(WorkCursors::documents(w.session()).size(), 2);
    // a cancel keeps the packet's period
    dialogs.answer.reset();
    // A period foreign to the packet is set on purpose: the start box can match again just because
    // the cancelled read puts the packet's period back.
    w.selection()->setPeriod(QDate(2024, 1, 1), QDate(2024, 1, 1));
    EXPECT_FALSE(w.readFile());
    EXPECT_EQ(w.selection()->startBox()->text(), from);

    // the same file read again: a new packet, the old list gone
    dialogs.answer = demo;
    // Reading succeeds and clears the list by itself; the documents come back after another
    // listDocuments.
    ASSERT_TRUE(w.readFile());
    EXPECT_TRUE(WorkCursors::documents(w.session()).isEmpty());
}
