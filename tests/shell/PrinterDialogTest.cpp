// The interactive printer dialog over printers of the test's own: what it offers and
// chooses on opening and on a printer change, what "Radi" prints and how a failed
// print is told; the version query; the clerk's way in the real main window with its
// picture; and one real print on a cups-pdf queue.

#include "framework/controls/xcbostd.h"
#include "framework/controls/xcmdstd.h"
#include "framework/controls/xlblstd.h"
#include "framework/controls/xopgstd.h"
#include "framework/forms/FrameworkContext.h"
#include "platform/report/PrinterCapabilities.h"
#include "platform/report/PrinterList.h"
#include "platform/report/ReportPdfWriter.h"
#include "shell/PrinterChoices.h"
#include "shell/ReportEnvironment.h"
#include "shell/getversionex.h"
#include "shell/reportformprompt.h"
#include "tests/shell/CupsQueue.h"
#include "tests/support/ClerkSession.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using platform::PrinterCapabilities;
using platform::PrinterList;
using platform::Value;
using shell::PrinterChoices;
using shell::reportformprompt;

namespace {

// The report layout prints naziv, and the FOR conditions of the tests select on kolicina.
const char* LstJson = R"J({
  "name": "lst", "caption": "Popis",
  "fields": [
    {"name": "naziv", "type": "C", "width": 20},
    {"name": "kolicina", "type": "N", "width": 6}
  ]
})J";

// An A4 page upright leaves 297 - 10 - 10 - 8 = 269 mm below the header, so 26 rows fit and 45
// rows take two pages. On its side it leaves 210 - 28 = 182 mm, so 18 rows fit and the pages hold
// 18, 18 and 9. The page counts in the tests rest on this number and on the heights in the layout
// below.
constexpr int Rows = 45;   // two pages upright, three on their side

// A list of ten-millimetre rows on A4 upright, the page number in its header.
QString writeLayout(const QString& folder, const QString& name, const QStringList& environment)
{
    // Truncate lets one test write the same name again and again, so a loop over cases replaces
    // the layout before it opens the next dialog.
    const QString file = QDir(folder).filePath(name);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The environment lines go into the XML as they are, without escaping, so a test must not pass
    // one that holds markup characters. Only %1 is filled in here; {page} and {pages} stay in the
    // file for the report itself.
    f.write(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" name="popis" title="Popis" page="A4" orientation="portrait" font="DejaVu Sans" fontsize="9">
  <margins left="10" top="10" right="10" bottom="10"/>
  <environment>
%1
  </environment>
  <pageheader height="8"><text x="0" y="0" width="120" height="6">Stranica {page} od {pages}</text></pageheader>
  <detail height="10"><field x="0" y="0" width="100" height="6" expression="naziv"/></detail>
</report>
)")
                .arg(environment.join(u'\n'))
                .toUtf8());
    return file;
}

// "lst" open in the session with its rows, on the first.
void fill(platform::DataSession& s)
{
    s.use(QStringLiteral("lst"), QStringLiteral("lst"));
    platform::Cursor& c = *s.cursor(u"lst");
    c.setBufferMode(5);
    // Each row carries its own number both as text and as kolicina. A printed "Redak 19" therefore
    // tells which page it came from, and "kolicina > 5" leaves rows 6 to 45, which is 40.
    for (int i = 1; i <= Rows; ++i) {
        c.append();
        c.setValue(u"naziv", Value(QStringLiteral("Redak %1").arg(i)));
        c.setValue(u"kolicina", Value(i));
    }
    EXPECT_TRUE(c.commit());
    c.goTop();
}

QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Printers of the test's own, with what each offers.
class FakePrinters {
public:
    // The two sources are set on the classes and not on an object, so one FakePrinters at a time
    // makes sense. The lambdas read the members when they are called: a test that changes
    // `printers` later changes what the next dialog is offered.
    FakePrinters()
    {
        // Two bins and up to 99 copies give the dialog something to choose from. Paper 11 is
        // shared with Mali and paper 9 with arhiva, which the tests of a printer change rely on.
        PrinterCapabilities::Capabilities laser;
        laser.papers = {{"A4", 9}, {"Letter", 1}, {"A5", 11}};
        laser.currentPaper = 9;
        laser.bins = {{"Gornja ladica", 1}, {"Donja ladica", 2}};
        laser.currentBin = 1;
        laser.maxCopies = 99;
        // Mali is the narrow printer: its bin number 4 is not known to Laser, it makes one copy at
        // most and it stands on its side by itself, so a layout with ORIENTATION=0 has something
        // to override.
        PrinterCapabilities::Capabilities mali;
        mali.papers = {{"A6", 70}, {"A5", 11}};
        mali.currentPaper = 70;
        mali.bins = {{"Ručno", 4}};
        mali.maxCopies = 1;
        mali.landscape = true;
        // No bins are given and maxCopies keeps its default, so this printer covers the empty bin
        // list; the dialog tests expect its copies box to go up to 9999.
        PrinterCapabilities::Capabilities arhiva;
        arhiva.papers = {{"A4", 9}};
        arhiva.currentPaper = 9;
        caps = {{QStringLiteral("Laser"), laser}, {QStringLiteral("Mali"), mali}, {QStringLiteral("arhiva"), arhiva}};
        // The order is deliberately not the one offered. A sort that minded letter case would put
        // "arhiva" after "Mali", and "Rendering Subsystem" has to be left out altogether.
        printers = {{"Mali", "usb://mali"}, {"Rendering Subsystem", "x"}, {"Laser", "ipp://laser/ipp"},
                    {"arhiva", "file:///arhiva"}};
        PrinterList::setSource([this] { return printers; });
        // A name that is not in `caps` yields default Capabilities, since QHash::value returns a
        // default-constructed value for a missing key.
        PrinterCapabilities::setSource([this](const QString& name) { return caps.value(name); });
    }
    ~FakePrinters()
    {
        // Empty functions replace the lambdas, which hold `this` and would otherwise be left
        // pointing at a destroyed object.
        PrinterList::setSource({});
        PrinterCapabilities::setSource({});
    }

    QList<PrinterList::Printer> printers;
    QHash<QString, PrinterCapabilities::Capabilities> caps;
};

// Fixture for the dialog without the main window. The session is filled with the 45 rows once for
// each test, messages are caught in `sink` instead of being shown, and the dialogs made by open()
// print into `printed` and `options`.
class PrinterDialogTest : public ::testing::Test {
protected:
    PrinterDialogTest() : tdb({QString::fromUtf8(LstJson)}), session(tdb.db())
    {
        framework::FrameworkContext::instance().setSink(&sink);
        fill(session);
    }
    ~PrinterDialogTest() override
    {
        // This body runs before any member is destroyed, so the dialogs go while the session, the
        // sink and the fake printers they use are still there. Those already deleted have become
        // null in their QPointer and are skipped.
        for (const QPointer<reportformprompt>& d : dialogs)
            if (d)
                d->release();
        // Deferred deletions normally wait for an event loop, and none runs here. They are carried
        // out now, before the sink is taken away and the members go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        framework::FrameworkContext::instance().setSink(nullptr);
    }

    // The dialog over the layout file, printing from "lst", with "Laser" the
    // system's default printer; its report goes into `printed`.
    reportformprompt* open(const QString& report, const QString& forWhile = QString(),
                           const QString& defaultPrinter = QStringLiteral("Laser"))
    {
        // The hooks are set before Init, because the tests look at the chosen printer, paper and
        // bin directly after it. A default printer set later would come too late for that first
        // choice.
        auto* d = new reportformprompt(session, dir.path());
        dialogs << d;
        d->defaultprinter = [defaultPrinter] { return defaultPrinter; };
        d->output = [this](const platform::ReportDocument& doc, const platform::ReportPrinter::Options& o, bool,
                           QString*) {
            // The document and the options are copied, so a test can examine them after the dialog
            // is gone. Returning true makes radi() treat the print as done, and nothing reaches a
            // printer.
            printed = doc;
            options = o;
            return true;
        };
        framework::CtrlArray p = params(report, forWhile);
        d->Init(&p);
        return d;
    }
    static framework::CtrlArray params(const QString& report, const QString& forWhile)
    {
        // The arguments are filled by name. The clerk tests below fill only cReportName and
        // cStartSelect, so the dialog must also work with the other two left unfilled.
        framework::CtrlArray p = framework::CtrlArray::make(20);
        p.fill(QStringLiteral("cReportName"), Value(report));
        p.fill(QStringLiteral("cForWhile"), Value(forWhile));
        p.fill(QStringLiteral("cScope"), Value(QString()));
        p.fill(QStringLiteral("cStartSelect"), Value(QStringLiteral("lst")));
        return p;
    }
    QList<int> pagesPrinted() const
    {
        // The numbers are those the report gave its pages, not positions in the list: printing
        // only the second page yields {2}. Nothing printed yields an empty list.
        QList<int> out;
        if (printed)
            for (const platform::ReportPage& p : printed->pages)
                out << p.number;
        return out;
    }

    // Order matters here: `session` is built from `tdb` and so has to be declared after it, which
    // also makes it go first on destruction.
    QTemporaryDir dir;
    testsupport::TestDatabase tdb;
    platform::DataSession session;
    framework::MessageSink sink;
    FakePrinters fake;
    // QPointer, because a dialog may be deleted during a test after a print or "Odustani"; a plain
    // pointer would then dangle in the destructor.
    QList<QPointer<reportformprompt>> dialogs;
    // Empty means that the output hook has not run since the last reset, which is how the tests
    // tell "nothing was printed" from "a report was printed".
    std::optional<platform::ReportDocument> printed;
    platform::ReportPrinter::Options options;
};

// --- pure choices ----------------------------------------------------------------

TEST(PrinterChoicesTest, ChoicesOnOpeningAndOnAPrinterChange)
{
    // "RENDERING" is only a part of the excluded text and in other letters, and is still expected
    // to be left out. "laser" in small letters would sort last if letter case counted.
    const QList<PrinterChoices::Printer> installed{{"Mali", "a"}, {"Rendering Subsystem", "b"}, {"laser", "c"},
                                                   {"Arhiva", "d"}, {"RENDERING", "e"}};
    const QList<PrinterChoices::Printer> offered = PrinterChoices::offered(installed, QStringLiteral("Rendering Subsystem"));
    QStringList names;
    for (const auto& p : offered)
        names << p.name;
    EXPECT_EQ(names, (QStringList{"Arhiva", "laser", "Mali"})) << "sorted, letter case ignored; excluded names left out";
    EXPECT_TRUE(PrinterChoices::offered({{"Rendering Subsystem", ""}}, QStringLiteral("Rendering Subsystem")).isEmpty());

    // `want` is an index into `offered`, which is Arhiva 0, laser 1, Mali 2. The layout's device
    // goes before the default when it is installed: default "Laser" with device "mali" gives 2.
    struct PrinterCase {
        const char* defaultName;
        std::optional<QString> device;
        int want;
    } printers[] = {
        {"LASER", std::nullopt, 1},                            // the default, letter case ignored
        {"Laser", QStringLiteral("mali"), 2},                  // the layout's printer
        {"Laser", QStringLiteral("Nepostojeći"), 1},           // not installed: the default stays
        {"Nema", std::nullopt, 0},                             // no default: the first
        {"Nema", QStringLiteral(""), 0},
    };
    for (const PrinterCase& c : printers)
        EXPECT_EQ(PrinterChoices::printer(offered, QString::fromUtf8(c.defaultName), c.device), c.want) << c.defaultName;
    // "A" and "a" are the same name once letter case is ignored, so both match and index 1 is
    // expected, not 0. An empty list gives -1, which is no choice at all.
    EXPECT_EQ(PrinterChoices::printer({{"A", ""}, {"a", ""}}, QString(), QStringLiteral("A")), 1) << "the last wins";
    EXPECT_EQ(PrinterChoices::printer({}, QStringLiteral("A"), std::nullopt), -1);

    const QList<PrinterChoices::Paper> papers{{"A4", 9}, {"Letter", 1}, {"A5", 11}};
    // The layout's number is tried first, then the printer's current one, then the first entry.
    // With 9, 1, 11 at indexes 0, 1, 2: current 1 and layout 11 give 2; layout 42 is not listed,
    // so current 1 gives 1; current 42 without a layout number gives 0.
    struct PaperCase {
        int current;
        std::optional<int> layout;
        int want;
    } paperCases[] = {{1, std::nullopt, 1}, {1, 11, 2}, {1, 42, 1}, {42, std::nullopt, 0}, {0, 0, 0}};
    for (const PaperCase& c : paperCases) {
        EXPECT_EQ(PrinterChoices::paper(papers, c.current, c.layout), c.want) << c.current;
        // The bins carry the same numbers in the same order as the papers, so one expected index
        // serves for both.
        EXPECT_EQ(PrinterChoices::bin({{"x", 9}, {"y", 1}, {"z", 11}}, c.current, c.layout), c.want);
    }
    EXPECT_EQ(PrinterChoices::paper({}, 9, 9), -1);

    // `want` is the maximum, whether the box is enabled, and the value. The layout's 500 copies
    // are cut to the printer's 99, a maximum of 20000 is cut to 9999, and a printer reporting 0 is
    // treated like one that makes a single copy, with the box disabled.
    struct CopiesCase {
        int maxCopies;
        std::optional<int> layout;
        PrinterChoices::Copies want;
    } copies[] = {
        {99, std::nullopt, {99, true, 1}}, {99, 3, {99, true, 3}},  {99, 500, {99, true, 99}},
        {1, 3, {1, false, 1}},             {0, 3, {1, false, 1}},   {20000, 5, {9999, true, 5}},
    };
    for (const CopiesCase& c : copies)
        EXPECT_EQ(PrinterChoices::copies(c.maxCopies, c.layout), c.want) << c.maxCopies;

    // The printer's own orientation counts only when the layout says nothing. A 0 in the layout
    // means upright even on a printer that stands on its side, and a 2 means on its side.
    EXPECT_TRUE(PrinterChoices::landscape(true, std::nullopt));
    EXPECT_FALSE(PrinterChoices::landscape(true, 0));
    EXPECT_TRUE(PrinterChoices::landscape(false, 2));

    // another printer: the same number kept, else the first
    EXPECT_EQ(PrinterChoices::keeppaper({{"A6", 70}, {"A5", 11}}, 11), 1);
    // Paper 9 is not among the new printer's sizes, so the choice falls back to index 0 and not to
    // "none"; -1 is left for a printer with an empty list, as in the next line.
    EXPECT_EQ(PrinterChoices::keeppaper({{"A6", 70}, {"A5", 11}}, 9), 0);
    EXPECT_EQ(PrinterChoices::keepbin({}, 2), -1);
    EXPECT_EQ(PrinterChoices::keepcopies(99, 50), (PrinterChoices::Copies{99, true, 50}));
    // The clerk's number is kept as far as the new printer allows: 50 stays 50 under a maximum of
    // 99, becomes 20 under 20, and 5 becomes 1 on a printer that makes one copy.
    EXPECT_EQ(PrinterChoices::keepcopies(20, 50), (PrinterChoices::Copies{20, true, 20}));
    EXPECT_EQ(PrinterChoices::keepcopies(1, 5), (PrinterChoices::Copies{1, false, 1}));
}

TEST(PrinterChoicesTest, TheLayoutsPrinterSettingsAsTheDialogReadsThem)
{
    using S = shell::ReportEnvironment::Settings;
    // The settings stand in the order device, orientation, paper, copies, bin. The untidy case
    // fixes the reading rules: the value starts after the first "=", so "a=b" survives; "11x"
    // counts as 11; an empty value is 0 and not "missing"; a line without "=" is ignored, or
    // copies would be 4. Of two lines with the same key the later one wins.
    struct Case {
        QStringList lines;
        S want;
    } cases[] = {
        {{}, S{}},
        {{"DEVICE=Laser Ured", "ORIENTATION=1", "PAPERSIZE=9", "COPIES=3", "DEFAULTSOURCE=2"},
         S{QStringLiteral("Laser Ured"), 1, 9, 3, 2}},
        {{"device=a=b", "orientation= 0 ", "papersize=11x", "copies=", "junk=1", "COPIES 4"},
         S{QStringLiteral("a=b"), 0, 11, 0, std::nullopt}},
        {{"PAPERSIZE=9", "PAPERSIZE=11"}, S{std::nullopt, std::nullopt, 11, std::nullopt, std::nullopt}},
        {{"PRINTDEVICE=x"}, S{QStringLiteral("x"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(shell::ReportEnvironment::read(c.lines) == c.want) << c.lines.join(u'|').toStdString();
    // The arguments come in the order of the lines: orientation, paper, copies, bin. A zero is
    // written out like any other number, so four lines are there even for bin 0.
    EXPECT_EQ(shell::ReportEnvironment::promptlines(1, 9, 2, 0),
              (QStringList{"ORIENTATION=1", "PAPERSIZE=9", "COPIES=2", "DEFAULTSOURCE=0"}));
}

TEST(PrinterChoicesTest, TheVersionQueryAndItsByteConversions)
{
    const shell::getversionex v;
    EXPECT_TRUE(v.lValid);
    EXPECT_TRUE(v.nMajorVersion.has_value());
    EXPECT_GE(v.nBuild, 0);
    EXPECT_FALSE(v.cPlatform.isEmpty());
    EXPECT_FALSE(v.cPlatform.contains(u"NT")) << "the network printer button has no place here";

    int major = 0, minor = 0, build = 0;
    // The three numbers are taken from the front and what follows them is dropped, so "-18-amd64"
    // does not disturb the 0. Parts that are missing count as 0, as "5" shows, and text without a
    // leading number is refused.
    ASSERT_TRUE(shell::getversionex::parse(QStringLiteral("6.1.0-18-amd64"), &major, &minor, &build));
    EXPECT_EQ(std::tuple(major, minor, build), std::tuple(6, 1, 0));
    ASSERT_TRUE(shell::getversionex::parse(QStringLiteral("5"), &major, &minor, &build));
    EXPECT_EQ(std::tuple(major, minor, build), std::tuple(5, 0, 0));
    EXPECT_FALSE(shell::getversionex::parse(QStringLiteral("linux"), &major, &minor, &build));

    // The lowest byte comes first: 148 is 0x94, followed by three zeros. The length 4 has to be
    // given, because a QByteArray made from the bare text would stop at the first zero byte.
    EXPECT_EQ(shell::getversionex::long2str(148), QByteArray("\x94\0\0\0", 4));
    // 0x01020304 has four different bytes and so shows up a wrong order, and 0xFFFFFFFF shows up a
    // sign taken from the top bit.
    for (quint32 n : {0u, 1u, 148u, 0x01020304u, 0xFFFFFFFFu})
        EXPECT_EQ(shell::getversionex::str2long(shell::getversionex::long2str(n)), n) << n;
    // Fewer than four bytes are accepted and the absent ones count as zero: 1 + 2 * 256 = 513,
    // which is 0x0201.
    EXPECT_EQ(shell::getversionex::str2long(QByteArray("\x01\x02", 2)), 0x0201u);
}

// --- the dialog ------------------------------------------------------------------------

TEST_F(PrinterDialogTest, WhatItOffersAndChoosesOnOpening)
{
    // Each case gives the environment lines of the layout and the system's default printer, then
    // what the dialog should show. The second case matters most: its printer is not installed, yet
    // the layout's paper, bin, copies and orientation still apply to the default printer.
    struct Case {
        const char* name;
        QStringList environment;
        const char* defaultPrinter;
        const char* printer;
        const char* port;
        const char* paper;
        const char* bin;
        PrinterChoices::Copies copies;
        bool landscape;
    } cases[] = {
        {"nothing in the layout", {}, "laser", "Laser", "ipp://laser/ipp", "A4", "Gornja ladica", {99, true, 1}, false},
        {"a printer that is not installed", {"DEVICE=Nepostojeći", "PAPERSIZE=11", "COPIES=3", "DEFAULTSOURCE=2",
                                              "ORIENTATION=1"},
         "Laser", "Laser", "ipp://laser/ipp", "A5", "Donja ladica", {99, true, 3}, true},
        {"the layout's printer, one copy at most", {"DEVICE=MALI", "COPIES=3", "ORIENTATION=0"}, "Laser", "Mali",
         "usb://mali", "A6", "Ručno", {1, false, 1}, false},
        {"the printer's own orientation", {"DEVICE=Mali"}, "Laser", "Mali", "usb://mali", "A6", "Ručno",
         {1, false, 1}, true},
        {"no default printer", {}, "", "arhiva", "file:///arhiva", "A4", "", {9999, true, 1}, false},
    };
    // Each pass writes the layout anew and opens a new dialog over it, so no choice is carried
    // over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeLayout(dir.path(), QStringLiteral("popis.xml"), c.environment);
        reportformprompt* d = open(file, QString(), QString::fromUtf8(c.defaultPrinter));
        EXPECT_EQ(d->caption(), "Odabir printera");
        EXPECT_EQ(items(d->printerlist()), (QStringList{"arhiva", "Laser", "Mali"}));
        EXPECT_EQ(d->printerlist()->currentText(), QString::fromUtf8(c.printer));
        EXPECT_EQ(d->portlabel()->text(), QString::fromUtf8(c.port));
        EXPECT_EQ(d->paperlist()->currentText(), QString::fromUtf8(c.paper));
        EXPECT_EQ(d->binlist()->currentText(), QString::fromUtf8(c.bin));
        EXPECT_EQ(d->copiesbox()->maximum(), c.copies.maximum);
        EXPECT_EQ(d->copiesbox()->isEnabled(), c.copies.enabled);
        EXPECT_EQ(d->copiesbox()->value(), c.copies.value);
        // The option group counts from 1, so 2 is on its side, whereas the layout's line says
        // ORIENTATION=1 for the same thing. Mixing the two up would turn the page.
        EXPECT_EQ(d->orientation()->value(), c.landscape ? 2 : 1);
        EXPECT_EQ(d->pictureislandscape(), c.landscape);
        EXPECT_TRUE(d->printbutton()->isEnabled());
        EXPECT_TRUE(d->range()->isEnabled());
        EXPECT_EQ(d->range()->value(), 1) << "Sve";
        EXPECT_EQ(std::pair(d->frompage()->value(), d->topage()->value()), std::pair(1, 9999));
        EXPECT_EQ(d->RptExt, ".XML");
        d->release();
    }

    // no printer offered: nothing can be printed
    fake.printers = {{"Rendering Subsystem", ""}};
    // The source reads fake.printers at the moment of asking, so the new dialog finds one printer,
    // and that one is excluded.
    reportformprompt* d = open(writeLayout(dir.path(), QStringLiteral("popis.xml"), {}));
    // The text is a placeholder in the list and not a printer, which is why the list is disabled
    // along with the rest.
    EXPECT_EQ(items(d->printerlist()), QStringList{"No Printers Available"});
    EXPECT_FALSE(d->printerlist()->isEnabled());
    EXPECT_FALSE(d->paperlist()->isEnabled());
    EXPECT_FALSE(d->printbutton()->isEnabled());
    EXPECT_FALSE(d->range()->isEnabled());
    EXPECT_FALSE(d->frompage()->isEnabled());
    EXPECT_FALSE(d->copiesbox()->isEnabled());
    // radi() is called directly, past the disabled button: it has to refuse by itself as well.
    EXPECT_FALSE(d->radi());
    EXPECT_FALSE(printed);
}

TEST_F(PrinterDialogTest, AnotherPrinterKeepsWhatItCanOffer)
{
    // The start is Laser with A5 and "Donja ladica", neither of them the printer's own choice, so
    // keeping and losing them can be told apart.
    reportformprompt* d = open(writeLayout(dir.path(), QStringLiteral("popis.xml"), {"PAPERSIZE=11", "DEFAULTSOURCE=2"}));
    d->copiesbox()->setValue(5);
    d->orientation()->setValue(2);
    // The kept number decides, not the position: A5 is index 2 on Laser and index 1 on Mali. Bin 2
    // does not exist on Mali, so its first bin is taken, and 5 copies become 1.
    d->printerlist()->setCurrentIndex(2);   // Mali: A5 too, one bin, one copy at most
    EXPECT_EQ(d->portlabel()->text(), "usb://mali");
    EXPECT_EQ(items(d->paperlist()), (QStringList{"A6", "A5"}));
    EXPECT_EQ(d->paperlist()->currentText(), "A5");
    EXPECT_EQ(d->binlist()->currentText(), "Ručno");
    EXPECT_FALSE(d->copiesbox()->isEnabled());
    EXPECT_EQ(d->copiesbox()->value(), 1);
    EXPECT_EQ(d->orientation()->value(), 2) << "the orientation stays as chosen";

    // Only the present value is carried from printer to printer. The maximum rises to 9999 here,
    // but the copies stay at 1 and do not go back to the 5 chosen on Laser.
    d->printerlist()->setCurrentIndex(0);   // arhiva: no A5, no bins
    EXPECT_EQ(d->paperlist()->currentText(), "A4");
    EXPECT_EQ(d->binlist()->count(), 0);
    EXPECT_TRUE(d->copiesbox()->isEnabled());
    EXPECT_EQ(d->copiesbox()->maximum(), 9999);
    EXPECT_EQ(d->copiesbox()->value(), 1);
    d->copiesbox()->setValue(150);
    // 150 is cut to 99. Paper 9 is carried over from arhiva, and since arhiva had no bin to keep,
    // Laser starts at its first one and not at the "Donja ladica" chosen earlier.
    d->printerlist()->setCurrentIndex(1);   // Laser: at most 99
    EXPECT_EQ(d->copiesbox()->value(), 99);
    EXPECT_EQ(d->paperlist()->currentText(), "A4");
    EXPECT_EQ(d->binlist()->currentText(), "Gornja ladica");
}

TEST_F(PrinterDialogTest, RadiPrintsWithExactlyTheFourLines)
{
    // DUPLEX and OUTPUT are lines the dialog has no control for, and DEVICE names another printer
    // than the one chosen below. None of the three may turn up in the printed report's
    // environment.
    reportformprompt* d = open(writeLayout(dir.path(), QStringLiteral("popis.xml"),
                                           {"DEVICE=Mali", "DUPLEX=2", "OUTPUT=x", "COPIES=4"}),
                               QStringLiteral("FOR kolicina > 5"));
    d->printerlist()->setCurrentIndex(1);   // Laser
    d->paperlist()->setCurrentIndex(2);     // A5
    d->binlist()->setCurrentIndex(1);       // Donja ladica
    d->orientation()->setValue(2);
    d->copiesbox()->setValue(2);
    d->topage()->setValue(2);               // typing a page chooses "Strane"
    EXPECT_EQ(d->range()->value(), 2);
    d->frompage()->setValue(2);
    QPointer<reportformprompt> guard(d);

    ASSERT_TRUE(d->radi());
    ASSERT_TRUE(printed);
    // The four lines are built from the controls and replace the layout's own: COPIES=4 became 2,
    // and option 2 of the orientation is written as 1.
    EXPECT_EQ(printed->environment, (QStringList{"ORIENTATION=1", "PAPERSIZE=11", "COPIES=2", "DEFAULTSOURCE=2"}));
    EXPECT_EQ(options.printerName, "Laser");
    EXPECT_EQ(options.copies, 2);
    EXPECT_TRUE(printed->landscape);
    EXPECT_EQ(pagesPrinted(), QList<int>{2});
    // A5 on its side leaves 148 - 28 = 120 mm, which is 12 rows, so 40 rows make pages of 12, 12,
    // 12 and 4. The count covers the whole report although only page 2 is in the document.
    EXPECT_EQ(printed->pageCount, 4) << "40 rows of kolicina > 5, twelve a page on A5 on its side";
    // The dialog is already released here but can still be read, because no deferred deletion has
    // been processed since the print.
    EXPECT_EQ(std::tuple(d->printername, d->printerPapersize, d->printerPapersource, d->printerOrientation,
                         d->printercopies),
              std::tuple(QStringLiteral("Laser"), 11, 2, 1, 2));
    EXPECT_TRUE(d->isreleased()) << "a print closes the dialog";
    EXPECT_TRUE(sink.entries().isEmpty());
    QFile layout(QDir(dir.path()).filePath(QStringLiteral("popis.xml")));
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
    EXPECT_TRUE(layout.readAll().contains("DUPLEX=2")) << "the layout file is never written";

    // "Sve": every page; a name without extension is a report layout
    printed.reset();
    writeLayout(dir.path(), QStringLiteral("popis.xml"), {});
    // RptExt stays empty for a name without an extension, and popis.xml is still the file that is
    // found.
    reportformprompt* all = open(QDir(dir.path()).filePath(QStringLiteral("popis")));
    EXPECT_EQ(all->RptExt, QString());
    ASSERT_TRUE(all->radi());
    EXPECT_EQ(pagesPrinted(), (QList<int>{1, 2}));
    // Nothing was chosen by hand, so these are Laser's current paper 9 and bin 1, one copy and
    // option 1 written as ORIENTATION=0.
    EXPECT_EQ(printed->environment, (QStringList{"ORIENTATION=0", "PAPERSIZE=9", "COPIES=1", "DEFAULTSOURCE=1"}));
}

TEST_F(PrinterDialogTest, AnotherKindOfLayoutOrNoFileChosenPrintsNothing)
{
    writeLayout(dir.path(), QStringLiteral("popis.xml"), {});
    // The copy has the content of a layout that can be read, so the refusal can only come from the
    // extension.
    QFile::copy(QDir(dir.path()).filePath(QStringLiteral("popis.xml")), QDir(dir.path()).filePath(QStringLiteral("popis.txt")));
    reportformprompt* d = open(QDir(dir.path()).filePath(QStringLiteral("popis.txt")));
    EXPECT_EQ(d->RptExt, ".TXT");
    EXPECT_FALSE(d->radi());
    EXPECT_FALSE(printed);
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_EQ(sink.entries()[0].text, "Cannot print report");
    // Here the dialog closes, unlike after a failed print of a report layout, where it stays open
    // for another choice.
    EXPECT_TRUE(d->isreleased());

    // an empty name: the clerk is asked in the reports folder
    QString askedIn;
    int printedCount = 0;
    const auto output = [&](const platform::ReportDocument&, const platform::ReportPrinter::Options&, bool, QString*) {
        ++printedCount;
        return true;
    };
    framework::CtrlArray p = params(QString(), QString());
    // The function passed in stands for the file dialog. An empty answer means that the clerk
    // chose nothing, and open() then returns null instead of a dialog.
    EXPECT_EQ(reportformprompt::open(p, session, dir.path(),
                                     [&](const QString& folder) {
                                         askedIn = folder;
                                         return QString();
                                     },
                                     output),
              nullptr);
    EXPECT_EQ(askedIn, QDir(dir.path()).filePath(QStringLiteral("reports")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(printedCount, 0);

    framework::CtrlArray q = params(QString(), QString());
    QPointer<reportformprompt> chosen = reportformprompt::open(
        q, session, dir.path(), [&](const QString&) { return QDir(dir.path()).filePath(QStringLiteral("popis.xml")); },
        output);
    ASSERT_TRUE(chosen);
    // Listed so that the fixture's destructor releases this dialog too if the test ends early; the
    // static open() does not do it.
    dialogs << chosen;
    chosen->defaultprinter = [] { return QStringLiteral("Laser"); };
    EXPECT_TRUE(chosen->radi());
    EXPECT_EQ(printedCount, 1);
}

// Each case makes radi() fail at another step: reading the layout, evaluating the condition,
// picking the pages and finding the printer. All must end alike, with one message that names the
// reason and a dialog that is still open.
TEST_F(PrinterDialogTest, AFailedPrintTellsWhyAndTheDialogStaysOpen)
{
    struct Case {
        const char* name;
        const char* layout;      // file name given
        const char* forWhile;
        int from;                // 0: every page
        bool realPrinter;        // no output hook: the printer must be installed
        const char* reason;
    } cases[] = {
        {"the layout cannot be read", "nema.xml", "", 0, false, "nema.xml"},
        {"the condition is refused", "popis.xml", "FOR nepoznato_polje > 1", 0, false, "nepoznato_polje"},
        {"no page in the range", "popis.xml", "", 9, false, "nema nijedne stranice"},
        {"the printer is not installed", "popis.xml", "", 0, true, "nije instaliran"},
    };
    writeLayout(dir.path(), QStringLiteral("popis.xml"), {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sink and `printed` are shared by the cases, so they are cleared first; otherwise the
        // count of one message would include those of earlier cases.
        sink.clear();
        printed.reset();
        reportformprompt* d = open(QDir(dir.path()).filePath(QString::fromUtf8(c.layout)), QString::fromUtf8(c.forWhile));
        // Without the hook the dialog takes its own way to the printer, where "Laser" is not
        // found, since it exists only in the fake list.
        if (c.realPrinter)
            d->output = {};
        // 45 rows upright make two pages, so the range from 9 to 9 is valid in itself but matches
        // no page.
        if (c.from > 0) {
            d->frompage()->setValue(c.from);
            d->topage()->setValue(c.from);
        }
        EXPECT_FALSE(d->radi());
        EXPECT_FALSE(printed);
        EXPECT_FALSE(d->isreleased()) << "the clerk may choose again";
        ASSERT_EQ(sink.entries().size(), 1);
        EXPECT_TRUE(sink.entries()[0].text.startsWith(u"Izvještaj nije ispisan:")) << sink.entries()[0].text.toStdString();
        EXPECT_TRUE(sink.entries()[0].text.contains(QString::fromUtf8(c.reason))) << sink.entries()[0].text.toStdString();
        EXPECT_EQ(sink.entries()[0].title, "Odabir printera");
        d->odustani();
        EXPECT_TRUE(d->isreleased());
    }
}

// --- the clerk's way --------------------------------------------------------------------

class PrinterDialogClerkTest : public ::testing::Test {
protected:
    // The clerk session is built on the test database, so `tdb` has to stay declared before
    // `clerk`.
    PrinterDialogClerkTest() : tdb({QString::fromUtf8(LstJson)}), clerk(tdb) {}

    // The dialog over "lst" of a session of the test, as the opener of a form would
    // open it, in the real main window.
    reportformprompt* openDialog(platform::DataSession& s)
    {
        // The same hooks as in the other fixture, but the dialog is not put on a list: the tests
        // here close it themselves and let settle() carry the deletion out.
        auto* d = new reportformprompt(s, dir.path());
        d->defaultprinter = [] { return QStringLiteral("Laser"); };
        d->output = [this](const platform::ReportDocument& doc, const platform::ReportPrinter::Options& o, bool,
                           QString*) {
            printed = doc;
            options = o;
            return true;
        };
        framework::CtrlArray p = framework::CtrlArray::make(20);
        p.fill(QStringLiteral("cReportName"), Value(writeLayout(dir.path(), QStringLiteral("popis.xml"), {})));
        p.fill(QStringLiteral("cStartSelect"), Value(QStringLiteral("lst")));
        d->Init(&p);
        return d;
    }

    QTemporaryDir dir;
    testsupport::TestDatabase tdb;
    testsupport::ClerkSession clerk;
    FakePrinters fake;
    std::optional<platform::ReportDocument> printed;
    platform::ReportPrinter::Options options;
};

TEST_F(PrinterDialogClerkTest, TheClerkPrintsPageTwoOnItsSide)
{
    // An ASSERT inside this lambda leaves only the lambda, so whatever follows clerk.run still
    // executes after a failure.
    clerk.run([&] {
        platform::DataSession s(tdb.db());
        fill(s);
        // QPointer, so that the test can see the dialog deleted after the print, where a plain
        // pointer would tell nothing.
        QPointer<reportformprompt> d = openDialog(s);
        testsupport::ClerkSession::settle();
        ASSERT_EQ(clerk.form(), d.data());
        EXPECT_EQ(clerk.title(), "Odabir printera");
        const QRect g = clerk.geometry();
        const QRect area = clerk.area();
        // Two pixels are allowed, because the centre of a rectangle with an even side is rounded
        // to whole pixels.
        EXPECT_LE(std::abs(g.center().x() - area.center().x()), 2) << "centred";
        EXPECT_LE(std::abs(g.center().y() - area.center().y()), 2);
        EXPECT_TRUE(d->subwindow()->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(d->subwindow()->windowFlags() & Qt::WindowCloseButtonHint);

        clerk.clickButton(u"Landscape");
        EXPECT_TRUE(d->pictureislandscape());
        clerk.clickButton(u"Strane");
        EXPECT_EQ(clerk.focused(), d->frompage()) << "Strane puts the focus into od:";
        clerk.type(u"2");
        clerk.key(Qt::Key_Tab);
        EXPECT_EQ(clerk.focused(), d->topage());
        // The last page starts at 9999, so its text is selected first; the typed 2 then replaces
        // it instead of being added to it.
        clerk.key(Qt::Key_A, Qt::ControlModifier);
        clerk.type(u"2");
        clerk.clickButton(u"Radi");
        ASSERT_TRUE(printed);
        EXPECT_EQ(printed->pages.size(), 1);
        EXPECT_EQ(printed->pages.value(0).number, 2);
        // On its side the report has 18 rows a page and so three pages, though only the second is
        // in `pages`. A total of 2 here would mean that it was laid out upright.
        EXPECT_EQ(printed->pageCount, 3);
        EXPECT_EQ(options.printerName, "Laser");
        testsupport::ClerkSession::settle();
        EXPECT_FALSE(d) << "the dialog went";

        // Esc is "Odustani"
        printed.reset();
        // A second dialog over the same session also shows that the first print left the session
        // fit for use.
        QPointer<reportformprompt> again = openDialog(s);
        testsupport::ClerkSession::settle();
        clerk.key(Qt::Key_Escape);
        testsupport::ClerkSession::settle();
        EXPECT_FALSE(again);
        EXPECT_FALSE(printed);
    });
}

TEST_F(PrinterDialogClerkTest, Screenshot)
{
    // The folder lies beside the one that holds the test program, so the place does not depend on
    // the directory the test is started from.
    const QString folder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots")).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("dialog-reportformprompt.png"));
    clerk.run([&] {
        platform::DataSession s(tdb.db());
        fill(s);
        QPointer<reportformprompt> d = openDialog(s);
        testsupport::ClerkSession::settle();
        ASSERT_TRUE(clerk.window().grab().save(file, "PNG"));
        d->odustani();
    });
    // The picture is read back from the disk, which also catches a file that exists but cannot be
    // decoded as an image.
    EXPECT_FALSE(QImage(file).isNull());
    std::printf("screenshot: %s\n", qPrintable(file));
}

// --- a real print ----------------------------------------------------------------------

TEST(CupsPrintTest, ThePrinterDialogPrintsPageTwoOfThreeOnItsSide)
{
    // No FakePrinters here: the dialog sees the printers of the system. Where the queue cannot be
    // used, the test is skipped with its reason and does not fail.
    const shelltest::CupsQueue queue(QStringLiteral("SpedDijalog"));
    if (!queue.skipReason().isEmpty())
        GTEST_SKIP() << queue.skipReason().toStdString();
    QTemporaryDir dir;
    testsupport::TestDatabase tdb({QString::fromUtf8(LstJson)});
    platform::DataSession s(tdb.db());
    fill(s);

    // The report goes to the queue; what was sent is kept for its text.
    std::optional<platform::ReportDocument> sent;
    auto* d = new reportformprompt(s, dir.path());
    d->defaultprinter = [] { return QString(); };
    // `sent` is filled before printing, so the document is there even when the print fails. The
    // hook holds it by reference, and `sent` therefore has to live longer than the dialog.
    d->output = [&sent](const platform::ReportDocument& doc, const platform::ReportPrinter::Options& o, bool,
                        QString* error) {
        sent = doc;
        return platform::ReportPrinter::print(doc, o, error);
    };
    framework::CtrlArray p = framework::CtrlArray::make(20);
    p.fill(QStringLiteral("cReportName"), Value(writeLayout(dir.path(), QStringLiteral("popis.xml"), {})));
    p.fill(QStringLiteral("cStartSelect"), Value(QStringLiteral("lst")));
    d->Init(&p);
    const int queueAt = d->printerlist()->findText(queue.name());
    ASSERT_GE(queueAt, 0) << "the queue is offered";
    // The printer comes first, because choosing it fills the paper list anew; a paper index looked
    // up earlier could mean another size.
    d->printerlist()->setCurrentIndex(queueAt);
    const int a4 = d->paperlist()->findText(QStringLiteral("A4"));
    ASSERT_GE(a4, 0) << "the queue's paper sizes";
    d->paperlist()->setCurrentIndex(a4);
    d->orientation()->setValue(2);
    d->frompage()->setValue(2);
    d->topage()->setValue(2);
    QPointer<reportformprompt> guard(d);
    ASSERT_TRUE(d->radi());
    // No event loop runs in this test, so the deletion is carried out by hand before the guard is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->environment, (QStringList{"ORIENTATION=1", "PAPERSIZE=9", "COPIES=1", "DEFAULTSOURCE=0"}));

    const QString pdf = queue.awaitPdf();
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived from the cups-pdf queue";
    const QString info = shelltest::CupsQueue::output(QStringLiteral("pdfinfo"), {pdf});
    // The word boundary keeps "Pages: 1" from also matching 10 or 12.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b")))) << info.toStdString();
    // on the sheet the rows of a page on its side run across: the ink is wider than high
    QTemporaryDir raster;
    // At 30 dots an inch an A4 sheet is about 248 by 351 pixels, enough to see where the ink lies
    // and quick to scan. With -gray and -singlefile the result is list.pgm, without a page number
    // in its name.
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"),
                                                             QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                                                             pdf, raster.filePath(QStringLiteral("list"))}),
              0);
    const QImage sheet(raster.filePath(QStringLiteral("list.pgm")));
    ASSERT_FALSE(sheet.isNull());
    // The rectangle starts empty and grows by each dark pixel to the box around all the ink.
    QRect ink;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if (qGray(sheet.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    EXPECT_LT(sheet.width(), sheet.height()) << "A4 upright";
    // The 18 rows are short texts stacked over about 180 mm. Turned onto the upright sheet, that
    // stack runs across its width and the text length runs along its height. If the page had not
    // been turned, the ink would be narrow and high, and this would fail.
    EXPECT_GT(ink.width(), 2 * ink.height()) << "the page on its side";
    // This PDF came from the queue and lies in neither temporary folder, so it is removed here,
    // once nothing more is read from it.
    QFile::remove(pdf);

    // the page sent: the second of three, on its side
    EXPECT_TRUE(sent->landscape);
    EXPECT_EQ(sent->pageCount, 3);
    // The text is checked in a PDF written from the kept document, not in the one the queue
    // delivered; the queue's PDF was used for the page count and the ink.
    const QString own = raster.filePath(QStringLiteral("poslano.pdf"));
    QString error;
    ASSERT_TRUE(platform::ReportPdfWriter::write(*sent, own, &error)) << error.toStdString();
    const QString text = shelltest::CupsQueue::output(QStringLiteral("pdftotext"), {own, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(u"Stranica 2 od 3")) << text.toStdString();
    // Page 2 holds rows 18 + 1 = 19 to 2 * 18 = 36. Checking both ends and their neighbours 18 and
    // 37 shows a page that is shifted by even one row.
    EXPECT_TRUE(text.contains(u"Redak 19"));
    EXPECT_TRUE(text.contains(u"Redak 36"));
    EXPECT_FALSE(text.contains(u"Redak 18"));
    EXPECT_FALSE(text.contains(u"Redak 37"));
}

} // namespace
