// The report engine: the printer environment laid over a layout, the
// data-environment settings, the layout lookup and the record selection, and a
// real print through a CUPS queue.

#include "framework/procs/DataFunc.h"
#include "framework/expr/SessionExprContext.h"
#include "framework/print/xfrmstdprint.h"
#include "platform/report/ReportPdfWriter.h"
#include "shell/DataEnvSettings.h"
#include "shell/ReportEnvironment.h"
#include "shell/grafreportengine.h"
#include "tests/shell/CupsQueue.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

using framework::CtrlArray;
using platform::Value;
using shell::grafreportengine;

namespace {

// The only table description handed to the test database besides what it brings itself. The
// fixture and the CUPS test both fill it, and the row texts and the numbers in kolicina are what
// the expected results below are counted from.
const char* LstJson = R"J({
  "name": "lst", "caption": "Popis",
  "fields": [
    {"name": "naziv", "type": "C", "width": 20},
    {"name": "kolicina", "type": "N", "width": 6}
  ]
})J";

// SOURCE_DIR is a string literal from the build, joined to the path at compile time, so the
// layouts are found whatever folder the test runs in.
QString resources() { return QStringLiteral(SOURCE_DIR "/resources"); }

// The wanted lists are compared in order, so they also pin the positions: a setting already in the
// layout is replaced where it stands, a new one goes to the end. In the second case PAPERSIZE=9
// becomes PAPERSIZE=1 in first place, DEVICE keeps second place, and DUPLEX=2 is appended. The
// line without an equals sign is dropped, and so is OUTPUT in the first case.
TEST(ReportEnvironmentTest, OverlaysSettingsPrinterAndCopies)
{
    struct Case {
        QStringList layout;
        QString obrData;
        QString printer;
        // The run's count beats COPIES from the layout and from the layout row: 3 wins over 7. A
        // count below one is raised, so 0 and -2 both give COPIES=1.
        int copies;
        // Setting names are told apart by case here, which is why papersize=9 stays beside
        // PAPERSIZE=1 in the third case.
        QStringList want;
    } cases[] = {
        {{"ORIENTATION=1", "OUTPUT=x", "COPIES=5"}, "", " Laser ", 0, {"ORIENTATION=1", "COPIES=1", "DEVICE=Laser"}},
        {{"PAPERSIZE=9", "DEVICE=old"}, "PAPERSIZE=1\r\n bez jednakosti \nDUPLEX=2\nDEVICE=x\nCOPIES=7", "P", 3,
         {"PAPERSIZE=1", "DEVICE=P", "DUPLEX=2", "COPIES=3"}},
        {{"papersize=9"}, "PAPERSIZE=1", "", -2, {"papersize=9", "PAPERSIZE=1", "DEVICE=", "COPIES=1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::ReportEnvironment::overlay(c.layout, c.obrData, c.printer, c.copies), c.want)
            << c.obrData.toStdString();
}

TEST(DataEnvSettingsTest, TakesOnlyTheRecordSelection)
{
    // With no names in the context nepoznato cannot be resolved, which makes nStartPage the one
    // line that fails to evaluate.
    const framework::ExprContext noNames;
    // The text mixes what the reader has to cope with: both kinds of quotes, a name in another
    // case (CSCOPE) and an expression, 1+1, that has to be evaluated to 2.
    const auto s = shell::DataEnvSettings::read(
        QStringLiteral("cStartSelect='stavke'\ncForWhile=\"FOR kolicina > 2\"\nCSCOPE='next 1'\nnEndPage=1+1\n"
                       "cID_Prn='Tuđi'\nnBrPrim=9\nnStartPage=nepoznato"),
        noNames);
    // value_or turns a setting that was not read into a plain mismatch, where dereferencing an
    // empty optional would be undefined behaviour.
    EXPECT_EQ(s.startSelect.value_or(QString()), "stavke");
    EXPECT_EQ(s.forWhile.value_or(QString()), "FOR kolicina > 2");
    EXPECT_EQ(s.scope.value_or(QString()), "next 1");
    EXPECT_EQ(s.endPage.value_or(0), 2);
    EXPECT_FALSE(s.startPage) << "a value that does not evaluate sets nothing";
    // Known but unwanted settings are listed in the order of the text, and they do not count as
    // errors: the single error below comes from nStartPage.
    EXPECT_EQ(s.ignored, QStringList({"cID_Prn", "nBrPrim"}));
    EXPECT_EQ(s.errors.size(), 1);
}

// Prints from sixty known rows without a printer. The constructor stores the rows and four layout
// rows, run() drives one engine and catches its output in doc and opts, and printed() reduces the
// caught document to its row texts. The cursor in s is shared by all runs of a test, so its
// position carries over from one run to the next.
class ReportEngineTest : public ::testing::Test {
protected:
    // The checks in this body have to be EXPECT_: a fatal ASSERT_ returns a void expression, which
    // a constructor may not do.
    ReportEngineTest() : tdb({QString::fromUtf8(LstJson)}), s(tdb.db())
    {
        // The blanks after GREPORT are deliberate: this layout is expected to print, so a padded
        // type has to be accepted, while the lower-case greport two rows down is expected to be
        // refused.
        layout(u"DEFAULT", u"ETALON1", u"reports/etalon1.xml", u"GREPORT   ");
        // Shares the beginning of its id with ETALON1, so a lookup by prefix would have two
        // candidates for ETALON; the file it names is not meant to exist.
        layout(u"DEFAULT", u"ETALON10", u"reports/nema.xml", u"GREPORT");
        layout(u"MALO", u"ETALON1", u"reports/etalon1.xml", u"greport");
        layout(u"NEMA", u"ETALON1", u"reports/nema.xml", u"GREPORT");
        s.use(QStringLiteral("lst"), QStringLiteral("lst"));
        platform::Cursor& c = *s.cursor(u"lst");
        c.setBufferMode(5);
        // Row text and kolicina carry the same number, so a condition translates directly into
        // expected texts: kolicina > 57 must print Redak 58, 59 and 60.
        for (int i = 1; i <= 60; ++i) {
            c.append();
            c.setValue(u"naziv", Value(QStringLiteral("Redak %1").arg(i)));
            c.setValue(u"kolicina", Value(i));
        }
        EXPECT_TRUE(c.commit());
        // After the appends the cursor is no longer on the first row, where the selections are
        // expected to start.
        c.goTop();
    }

    void layout(QStringView obr, QStringView obl, QStringView file, QStringView tip,
                const QString& obrData = QStringLiteral("ORIENTATION=1"))
    {
        // A session of its own keeps obl_obr closed in s, which lets a test check that the engine
        // does not leave the table open there.
        platform::DataSession w(tdb.db());
        w.use(QStringLiteral("obl_obr"), QStringLiteral("obl_obr"));
        platform::Cursor& c = *w.cursor(u"obl_obr");
        c.setBufferMode(5);
        c.append();
        c.setValue(u"id_obr", Value(obr.toString()));
        c.setValue(u"id_obl", Value(obl.toString()));
        c.setValue(u"rptfile", Value(file.toString()));
        c.setValue(u"tip", Value(tip.toString()));
        c.setValue(u"obr_data", Value(obrData));
        // A failure ends only this helper and marks the test as failed; the caller goes on.
        ASSERT_TRUE(c.commit());
    }

    // Runs an engine with the parameters of the print manager; the document it put
    // out, or nothing and the reason.
    bool run(const QString& obr, const QString& obl, const QString& dataenv, QString* error, int copies = 1,
             const QString& start = QStringLiteral("lst"))
    {
        // Parameters are passed by name, as the print manager would pass them. STEALTH goes with
        // the check below that the form is not visible.
        CtrlArray p = CtrlArray::make(20);
        p.fill(QStringLiteral("StartMode"), Value(QStringLiteral("STEALTH")));
        p.fill(QStringLiteral("cID_Obr"), Value(obr));
        p.fill(QStringLiteral("cID_Obl"), Value(obl));
        p.fill(QStringLiteral("cID_Prn"), Value(QStringLiteral("Laser")));
        p.fill(QStringLiteral("nBrPrim"), Value(copies));
        p.fill(QStringLiteral("cDataEnv"), Value(dataenv));
        p.fill(QStringLiteral("cStartSelect"), Value(start));
        // A run that fails must leave no document, or a test would read the pages of the run
        // before.
        doc.reset();
        // The callback stands in for the printer and reports success, so what run() returns
        // depends on the engine alone. It captures this, which is sound because the engine is
        // released before run() returns.
        auto* e = grafreportengine::open(p, s, resources(),
                                         [this](const platform::ReportDocument& d,
                                                const platform::ReportPrinter::Options& o, bool, QString*) {
                                             doc = d;
                                             opts = o;
                                             return true;
                                         });
        EXPECT_FALSE(e->isVisible());
        EXPECT_EQ(e->caption(), "Odabir printera");
        // The result is taken before release(), after which e must not be used.
        const bool ok = e->printdocument(error);
        e->release();
        // No event loop runs in the test, so pending deferred deletions are delivered by hand;
        // otherwise objects would pile up over the many runs of one test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ok;
    }

    // The naziv texts of the detail rows printed.
    QStringList printed() const
    {
        // Precondition: the last run has put out a document, since doc is dereferenced unchecked.
        // Callers assert that run() succeeded first. Headings and page numbers fall out because
        // they do not begin with Redak.
        QStringList out;
        for (const platform::ReportPage& pg : doc->pages)
            for (const platform::ReportOp& op : pg.ops)
                if (op.text.startsWith(u"Redak"))
                    out << op.text.trimmed();
        return out;
    }

    // Must stay declared before s: members are built in this order and destroyed in reverse, and s
    // works on this database.
    testsupport::TestDatabase tdb;
    platform::DataSession s;
    // Engaged only when the output callback was reached in the latest run.
    std::optional<platform::ReportDocument> doc;
    platform::ReportPrinter::Options opts;
};

TEST_F(ReportEngineTest, FindsTheLayoutByItsWholeId)
{
    // Each refusal has its own cause. ETALON is only the beginning of stored ids, MALO has its
    // type in lower case, NEMA names a file that does not exist, and DRUGI has no row at all. The
    // reason is a part of the message, not the whole of it.
    struct Case {
        const char* obr;
        const char* obl;
        bool ok;
        const char* reason;
    } cases[] = {
        {"DEFAULT", "ETALON1", true, ""},
        {"DEFAULT", "ETALON", false, "nema oblika"},
        {"MALO", "ETALON1", false, "GREPORT"},
        {"NEMA", "ETALON1", false, "ne postoji"},
        {"DRUGI", "ETALON1", false, "nema oblika"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message from the previous case cannot satisfy this
        // one.
        QString error;
        EXPECT_EQ(run(QString::fromLatin1(c.obr), QString::fromLatin1(c.obl), QString(), &error), c.ok) << c.obr;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << error.toStdString();
    }
    // The layout rows were written through separate sessions, so an open obl_obr in s could only
    // come from the engine.
    EXPECT_FALSE(s.isOpen(u"obl_obr")) << "opened for the lookup only";
}

TEST_F(ReportEngineTest, PrintsTheSelectedRecordsWithTheRunsEnvironment)
{
    QString error;
    // The zero asks for no copies on purpose; both the document's environment and the printer
    // options must then say 1.
    ASSERT_TRUE(run(QStringLiteral("DEFAULT"), QStringLiteral("ETALON1"), QString(), &error, 0)) << error.toStdString();
    EXPECT_EQ(printed().size(), 60);
    EXPECT_EQ(doc->pageCount, 2);
    // ORIENTATION=1 is the default that layout() stores with the row; DEVICE comes from cID_Prn.
    EXPECT_EQ(doc->environment, QStringList({"ORIENTATION=1", "DEVICE=Laser", "COPIES=1"}));
    EXPECT_EQ(opts.printerName, "Laser");
    EXPECT_EQ(opts.copies, 1);

    // FOR skips records that do not match, WHILE ends at the first that does not. With both, Redak
    // 1 to 3 are skipped, 4 to 6 are printed and 7 ends the run. Scope and condition words are
    // given in upper and lower case to show that either works.
    struct Case {
        const char* dataenv;
        QStringList rows;
    } cases[] = {
        {"cForWhile='FOR kolicina > 57'", {"Redak 58", "Redak 59", "Redak 60"}},
        {"cForWhile='WHILE kolicina < 3'", {"Redak 1", "Redak 2"}},
        {"cForWhile='for kolicina > 3 while kolicina < 7'\ncScope='ALL'", {"Redak 4", "Redak 5", "Redak 6"}},
        {"cScope='NEXT 2'", {"Redak 1", "Redak 2"}},
        {"cScope='record 5'", {"Redak 5"}},
    };
    for (const Case& c : cases) {
        // Each case starts from the first row, whatever the run before did to the cursor. Started
        // at Redak 60, for example, WHILE kolicina < 3 would fail on its first record.
        s.cursor(u"lst")->goTop();
        ASSERT_TRUE(run(QStringLiteral("DEFAULT"), QStringLiteral("ETALON1"), QString::fromUtf8(c.dataenv), &error))
            << c.dataenv << ": " << error.toStdString();
        EXPECT_EQ(printed(), c.rows) << c.dataenv;
    }

    s.cursor(u"lst")->goTop();
    // The full print had two pages; starting at the second leaves one in pages, without the first
    // row. The check compares whole texts, so Redak 10 would not be mistaken for Redak 1.
    ASSERT_TRUE(run(QStringLiteral("DEFAULT"), QStringLiteral("ETALON1"), QStringLiteral("nStartPage=2"), &error));
    EXPECT_EQ(doc->pages.size(), 1);
    EXPECT_FALSE(printed().contains("Redak 1"));
}

// The generic list of the users: one column per field, but none of the password hash.
TEST_F(ReportEngineTest, TheGenericListNeverPrintsTheHash)
{
    {
        // The writing session ends with this block, before s opens the same table.
        platform::DataSession w(tdb.db());
        w.use(QStringLiteral("operateri"), QStringLiteral("operateri"));
        platform::Cursor& c = *w.cursor(u"operateri");
        c.setBufferMode(5);
        c.append();
        c.setValue(u"loginname", Value(QStringLiteral("ana")));
        c.setValue(u"sifra", Value(QStringLiteral("$argon2id$v=19$m=65536,t=3,p=1$c29s$aGFzaA")));
        ASSERT_TRUE(c.commit());
    }
    // The table is opened under another alias, so leaving out the password column must not hinge
    // on the alias being operateri.
    s.use(QStringLiteral("operateri"), QStringLiteral("korisnici"));
    s.cursor(u"korisnici")->goTop();
    QString error;
    ASSERT_TRUE(run(QStringLiteral("DEFAULT"), QStringLiteral("ETALON1"), QString(), &error, 1, QStringLiteral("korisnici")))
        << error.toStdString();
    // Unlike printed(), this gathers each text of the document, headings included, because the
    // hash must not turn up anywhere.
    QStringList texts;
    for (const platform::ReportPage& pg : doc->pages)
        for (const platform::ReportOp& op : pg.ops)
            texts << op.text.trimmed();
    EXPECT_TRUE(texts.contains(u"LOGINNAME")) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(u"ana"));
    EXPECT_FALSE(texts.contains(u"SIFRA")) << "no column for it";
    // Searching for a piece of the hash also catches it when cut off by the column width or
    // printed under a different heading.
    for (const QString& t : texts)
        EXPECT_FALSE(t.contains(u"argon")) << t.toStdString();
}

TEST_F(ReportEngineTest, LayoutRowsPaperSettingsReachThePdf)
{
    // A portrait copy of the layout: the layout row's settings turn it.
    QTemporaryDir dir;
    QFile in(resources() + QStringLiteral("/reports/etalon1.xml"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray xml = in.readAll();
    // If the file had no such attribute, replace() would change nothing and the PORTRET case would
    // fail by coming out landscape.
    xml.replace("orientation=\"landscape\"", "orientation=\"portrait\"");
    const QString portrait = dir.filePath(QStringLiteral("portret.xml"));
    QFile out(portrait);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(xml) == xml.size());
    // Closing flushes the copy to disk before the engine reads it.
    out.close();
    struct Case {
        const char* obr;
        const char* obrData;
        // A point is 1/72 inch. A4 is 210 x 297 mm: 210 / 25.4 * 72 = 595.3 and 297 / 25.4 * 72 =
        // 841.9, rounded to 595 and 842. A5, 148 x 210 mm, gives 420 and 595. A wider than high
        // size means that the row turned the portrait layout.
        QSize points;   // the PDF page, in points
    } cases[] = {
        {"PORTRET", "", {595, 842}},
        {"OKRENUT", "ORIENTATION=1", {842, 595}},
        {"A5", "PAPERSIZE=11\r\nORIENTATION=0", {420, 595}},
        {"A5OKRENUT", "orientation=2\nPAPERSIZE=11", {595, 420}},
    };
    // The rows share one layout file and differ in their id and settings, so a difference in the
    // page can only come from obr_data.
    for (const Case& c : cases)
        layout(QString::fromLatin1(c.obr), u"ETALON1", portrait, u"GREPORT", QString::fromLatin1(c.obrData));
    for (const Case& c : cases) {
        QString error;
        s.cursor(u"lst")->goTop();
        ASSERT_TRUE(run(QString::fromLatin1(c.obr), QStringLiteral("ETALON1"), QString(), &error)) << error.toStdString();
        // Checked before the PDF is written: rows must be laid out for the turned page, not merely
        // put on a turned sheet.
        EXPECT_EQ(doc->landscape, c.points.width() > c.points.height()) << c.obr << ": laid out on the paper printed";
        const QString pdf = dir.filePath(QString::fromLatin1(c.obr) + QStringLiteral(".pdf"));
        ASSERT_TRUE(platform::ReportPdfWriter::write(*doc, pdf, &error)) << error.toStdString();
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Only the first page size in the file is read. Latin-1 maps each byte to one character,
        // so the binary parts of the PDF cannot upset the decoding.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([\\d.]+) ([\\d.]+)\\]"))
                                              .match(QString::fromLatin1(f.readAll()));
        ASSERT_TRUE(m.hasMatch()) << c.obr;
        EXPECT_EQ(QSize(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble())), c.points) << c.obr;
    }
}

// A real print: a cupsd of the test's own with a cups-pdf queue; the print goes
// through the print manager and the engine by the queue's name.
TEST(CupsPrintTest, PrintsTwoPagesOnACupsPdfQueue)
{
    // Lives to the end of the test, because the PDF is still awaited long after the print was
    // handed over.
    const shelltest::CupsQueue queue(QStringLiteral("SpedPdf"));
    if (!queue.skipReason().isEmpty())
        GTEST_SKIP() << queue.skipReason().toStdString();

    testsupport::TestDatabase tdb({QString::fromUtf8(LstJson)});
    platform::DataSession s(tdb.db());
    {
        // All rows are committed in a session that ends before s opens lst.
        platform::DataSession w(tdb.db());
        w.use(QStringLiteral("lst"), QStringLiteral("lst"));
        w.use(QStringLiteral("obl_obr"), QStringLiteral("obl_obr"));
        w.use(QStringLiteral("obrasci"), QStringLiteral("obrasci"));
        w.use(QStringLiteral("prn_path"), QStringLiteral("prn_path"));
        for (const QString& a : w.aliases())
            w.cursor(a)->setBufferMode(5);
        platform::Cursor& c = *w.cursor(u"lst");
        for (int i = 1; i <= 50; ++i) {
            c.append();
            c.setValue(u"naziv", Value(QStringLiteral("Redak %1").arg(i)));
        }
        w.cursor(u"obrasci")->append();
        w.cursor(u"obrasci")->setValue(u"id_obr", Value(QStringLiteral("DEFAULT")));
        w.cursor(u"obrasci")->setValue(u"naziv", Value(QStringLiteral("Popis")));
        w.cursor(u"obl_obr")->append();
        w.cursor(u"obl_obr")->setValue(u"id_obr", Value(QStringLiteral("DEFAULT")));
        w.cursor(u"obl_obr")->setValue(u"id_obl", Value(QStringLiteral("ETALON1")));
        w.cursor(u"obl_obr")->setValue(u"rptfile", Value(QStringLiteral("reports/etalon1.xml")));
        w.cursor(u"obl_obr")->setValue(u"tip", Value(QStringLiteral("GREPORT")));
        // This row ties form DEFAULT on workstation WS1 to the queue. The request below names no
        // printer, so the print reaches SpedPdf only through this row and the WS1 given to the
        // print manager.
        w.cursor(u"prn_path")->append();
        w.cursor(u"prn_path")->setValue(u"owner_id", Value(QStringLiteral("WS1")));
        w.cursor(u"prn_path")->setValue(u"id_obr", Value(QStringLiteral("DEFAULT")));
        w.cursor(u"prn_path")->setValue(u"id_prn", Value(QStringLiteral("SpedPdf")));
        for (const QString& a : w.aliases())
            ASSERT_TRUE(w.cursor(a)->commit()) << a.toStdString();
    }
    s.use(QStringLiteral("lst"), QStringLiteral("lst"));
    // The request carries no cStartSelect, so lst is made the selected table beforehand.
    s.select(u"lst");

    std::optional<platform::ReportDocument> doc;
    // The print manager gets this factory instead of creating an engine itself. It refers to doc,
    // which therefore has to be declared before and outlive the manager.
    auto engines = [&](CtrlArray& p, platform::DataSession& session) -> QObject* {
        auto* e = grafreportengine::open(p, session, resources());
        // The document also goes to the PDF writer, whose text is checked below.
        e->output = [&doc](const platform::ReportDocument& d, const platform::ReportPrinter::Options& o, bool,
                           QString* error) {
            // Keeps a copy and still prints for real, so the same document can be checked from
            // both sides.
            doc = d;
            return platform::ReportPrinter::print(d, o, error);
        };
        return e;
    };
    CtrlArray request = CtrlArray::make(20);
    request.fill(QStringLiteral("StartMode"), Value(QStringLiteral("STEALTH")));
    request.fill(QStringLiteral("cObrasci"), Value(QStringLiteral("DEFAULT")));
    auto* pm = framework::xfrmstdprint::open(request, s, engines, QStringLiteral("WS1"));
    ASSERT_TRUE(pm);
    pm->printrun();
    EXPECT_TRUE(pm->failures().isEmpty()) << pm->failures().join(u'\n').toStdString();
    pm->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Empty if the manager never got as far as the engine's output, even when it reported no
    // failure.
    ASSERT_TRUE(doc);

    const QString pdf = queue.awaitPdf();
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived from the cups-pdf queue";
    // The word boundary keeps a count such as 20 from passing as 2.
    EXPECT_TRUE(shelltest::CupsQueue::output(QStringLiteral("pdfinfo"), {pdf})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))));
    // The queue's file is removed by hand; the one written below disappears with its temporary
    // folder.
    QFile::remove(pdf);

    QTemporaryDir tmp;
    const QString own_pdf = tmp.filePath(QStringLiteral("popis.pdf"));
    QString error;
    ASSERT_TRUE(platform::ReportPdfWriter::write(*doc, own_pdf, &error)) << error.toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {own_pdf, QStringLiteral("-")});
    // Also false when pdftotext cannot be started, so the test needs that program installed.
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString t = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(t.contains(u"Redak 1")) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Redak 50"));
    // The footer on the second page proves that the total was known when the pages were made.
    EXPECT_TRUE(t.contains(u"Stranica 2 od 2"));
}

} // namespace
