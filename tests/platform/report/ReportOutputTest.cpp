/*
 * Checks the ways a paginated report leaves the program: as a PDF, on a printer, in the preview
 * and as painted pixels. The PDF, printer and preview tests take a two-page document that the
 * fixture builds through the layout and the paginator; the renderer test puts its operations
 * together by hand, so that their coordinates are known. Printer options are read from environment
 * lines and laid over a document's page. Installed tools and printers differ between machines, so
 * two tests choose their checks by what they find.
 */
#include "tests/platform/ReportTestFixture.h"

#include "platform/report/ReportPdfWriter.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportRenderer.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace platform;
using namespace reporttest;

namespace {

// Adds to the shared fixture a ready two-page document and a way to read the output of an outside
// program.
class ReportOutputTest : public ReportTest {
protected:
    // The generic layout over 50 rows: 36 on the first page, the rest and the summary on the second.
    ReportDocument twoPages()
    {
        // Row 1 carries 1234.5, printed with a thousands separator as 1.234,50, and row 50 carries
        // 50, printed as 50,00; the PDF test looks for both.
        QList<Goods> rows;
        for (int i = 1; i <= 50; ++i)
            rows.append({QStringLiteral("R%1").arg(i), QStringLiteral("Čavli i žice %1").arg(i), QStringLiteral("G1"),
                         i == 1 ? QStringLiteral("1234.5") : QString::number(i)});
        goods(rows);
        // An ASSERT can't be used here because it returns without a value. A failed load is
        // recorded by EXPECT, and the empty document that is returned then fails the page counts
        // of the callers.
        auto l = ReportLayout::load(etalonPath(), nullptr);
        EXPECT_TRUE(l);
        return l ? paginate(*l) : ReportDocument();
    }

    static QString run(const QString& program, const QStringList& args)
    {
        // The arguments go to the program without a shell, so paths need no quoting. The call
        // waits at most 30 seconds, and a program that doesn't start gives an empty string.
        QProcess p;
        p.start(program, args);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

} // namespace

TEST(ReportPrinterOptionsTest, ReadsThePrinterEnvironment)
{
    using O = ReportPrinter::Options;
    // One set of environment lines and the options expected from it. An empty optional means that
    // the lines give no usable value for that setting. Names match in either letter case, and
    // lines without an equals sign or without a name are passed over.
    struct Case {
        QStringList lines;
        QString printer;
        // 0 and -1 both become 1, so there is at least one copy.
        int copies;
        // 0 gives portrait, 1 and 2 both give landscape. When a name comes twice the first line
        // counts: 2 followed by 0 stays landscape.
        std::optional<QPageLayout::Orientation> orientation;
        // 1 gives Letter, 9 A4 and 11 A5. The first line counts even if its value is unusable: 0
        // followed by 9 leaves the page unset.
        std::optional<QPageSize::PageSizeId> page;
        std::optional<QPrinter::PaperSource> bin;
        std::optional<QPrinter::DuplexMode> duplex;
        std::optional<QPrinter::ColorMode> color;
        // Unset is kept apart from false: COLLATE=0 gives false, while COLLATE=2 gives no value.
        std::optional<bool> collate;
    } cases[] = {
        {{}, "", 1, {}, {}, {}, {}, {}, {}},
        {{"DRIVER=winspool", "DEVICE= Laser 1 ", "OUTPUT=LPT1:", "ORIENTATION=1", "PAPERSIZE=9", "COPIES=3",
          "DEFAULTSOURCE=7", "DUPLEX=2", "COLOR=2", "COLLATE=1", "YRESOLUTION=600", "TTOPTION=1"},
         "Laser 1", 3, QPageLayout::Landscape, QPageSize::A4, QPrinter::Auto, QPrinter::DuplexLongSide,
         QPrinter::Color, true},
        {{"orientation=0", "papersize=11", "defaultsource=4", "duplex=3", "color=1", "collate=0", "copies=0"}, "", 1,
         QPageLayout::Portrait, QPageSize::A5, QPrinter::Manual, QPrinter::DuplexShortSide, QPrinter::GrayScale,
         false},
        {{"ORIENTATION=2", "PAPERSIZE=1", "DEFAULTSOURCE=1", "DUPLEX=1", "ORIENTATION=0", "PAPERSIZE=9"}, "", 1,
         QPageLayout::Landscape, QPageSize::Letter, QPrinter::OnlyOne, QPrinter::DuplexNone, {}, {}},
        {{"ORIENTATION=x", "PAPERSIZE=0", "PAPERSIZE=9", "DEFAULTSOURCE=12", "DUPLEX=4", "COLOR=3", "COLLATE=2",
          "bez jednakosti", "=9", "COPIES=-1"},
         "", 1, {}, {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const O o = O::fromEnvironment(c.lines);
        const std::string at = c.lines.join(u' ').toStdString();
        EXPECT_EQ(o.printerName, c.printer) << at;
        EXPECT_EQ(o.copies, c.copies) << at;
        EXPECT_EQ(o.orientation, c.orientation) << at;
        // Page sizes are compared by their id, which is taken only when a size is set.
        EXPECT_EQ(o.pageSize ? std::optional(o.pageSize->id()) : std::nullopt, c.page) << at;
        EXPECT_EQ(o.paperSource, c.bin) << at;
        EXPECT_EQ(o.duplex, c.duplex) << at;
        EXPECT_EQ(o.colorMode, c.color) << at;
        EXPECT_EQ(o.collate, c.collate) << at;
    }

    // Laid over a landscape A4 document: its page, turned or resized.
    ReportDocument d;
    d.pageName = QStringLiteral("A4");
    d.paperSize = QSizeF(297, 210);
    d.landscape = true;
    // Each option replaces its own part of the page: ORIENTATION alone keeps A4, and PAPERSIZE
    // alone keeps landscape.
    const QPageLayout turned = O::fromEnvironment({"ORIENTATION=0"}).pageLayout(d);
    EXPECT_EQ(turned.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(turned.pageSize().id(), QPageSize::A4);
    const QPageLayout a5 = O::fromEnvironment({"PAPERSIZE=11"}).pageLayout(d);
    EXPECT_EQ(a5.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(a5.pageSize().id(), QPageSize::A5);
    // Without options the document's page stays as it is. Rounding to whole millimetres absorbs
    // fractions left by unit conversion.
    EXPECT_EQ(O::fromEnvironment({}).pageLayout(d).fullRect(QPageLayout::Millimeter).size().toSize(), QSize(297, 210));
}

TEST_F(ReportOutputTest, PdfHoldsThePagesAsText)
{
    ReportDocument d = twoPages();
    ASSERT_EQ(d.pageCount, 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("popis.pdf"));
    QString err;
    ASSERT_TRUE(ReportPdfWriter::write(d, path, &err)) << err.toStdString();

    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The skip returns from the test, so everything below it needs both tools; the write itself
    // has been checked by then.
    if (pdfinfo.isEmpty() || pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString info = run(pdfinfo, {path});
    // The line end after the 2 keeps a count such as 20 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    // In points A4 landscape is 297 / 25.4 * 72 = 841.89 by 595.28, so the pattern takes 841 or
    // 842, with or without decimals.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts")))) << "A4 landscape\n" << info.toStdString();
    // The last argument sends the text to standard output, where run collects it.
    const QString text = run(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    for (const char* s : {"Stranica 1 od 2", "Stranica 2 od 2", "1.234,50", "Čavli i žice 50", "NAZIV", "IZNOS", "50,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();

    EXPECT_FALSE(ReportPdfWriter::write(d, QStringLiteral("/nema/mape/popis.pdf"), &err));
    EXPECT_TRUE(err.contains(u"\"/nema/mape/popis.pdf\" nije moguće zapisati")) << err.toStdString();
    // A document without pages is refused, although this path could be written.
    EXPECT_FALSE(ReportPdfWriter::write(ReportDocument(), path, &err));
    EXPECT_EQ(err, QStringLiteral("Izvještaj nema stranica za ispis."));
}

TEST_F(ReportOutputTest, PrinterNotInstalledIsRefusedNeverReplaced)
{
    ReportDocument d = twoPages();
    QString err;
    ReportPrinter::Options o;
    o.printerName = QStringLiteral("Nepostojeći štampač");
    EXPECT_FALSE(ReportPrinter::print(d, o, &err));
    EXPECT_EQ(err, QStringLiteral("Štampač \"Nepostojeći štampač\" nije instaliran na ovom računalu; izvještaj nije ispisan."));
    EXPECT_FALSE(ReportPrinter::find(o.printerName, nullptr));

    // Which branch runs depends on the machine. Where a default printer exists the test just looks
    // it up, so nothing is sent to paper.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        EXPECT_FALSE(ReportPrinter::print(d, ReportPrinter::Options(), &err)) << "an empty name means the default printer";
        EXPECT_EQ(err, QStringLiteral("Na ovom računalu nije postavljen zadani štampač; izvještaj nije ispisan."));
    } else {
        auto def = ReportPrinter::find(QString(), &err);
        ASSERT_TRUE(def);
        EXPECT_EQ(def->printerName(), QPrinterInfo::defaultPrinter().printerName());
        auto upper = ReportPrinter::find(def->printerName().toUpper(), &err);
        ASSERT_TRUE(upper) << "names compare ignoring letter case";
        EXPECT_EQ(upper->printerName(), def->printerName());
    }

    // Spaces around the name and the value are trimmed, and the first DEVICE line wins over the
    // second.
    ReportPrinter::Options env = ReportPrinter::Options::fromEnvironment(
        {QStringLiteral("DRIVER=winspool"), QStringLiteral(" DEVICE=HP LaserJet 4 "), QStringLiteral("COPIES=0"),
         QStringLiteral("DEVICE=drugi")});
    EXPECT_EQ(env.printerName, QStringLiteral("HP LaserJet 4"));
    EXPECT_EQ(env.copies, 1);
}

TEST_F(ReportOutputTest, PreviewIsBuiltOverTheSameRendererWithoutShowing)
{
    ReportPreview preview(twoPages());
    QPrintPreviewDialog& dialog = preview.dialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pregled dokumenta"));
    EXPECT_FALSE(dialog.isVisible());
    auto* widget = dialog.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(widget, nullptr);
    // The widget collects its pages by emitting paintRequested, which updatePreview triggers, so
    // the pages are counted after this call.
    widget->updatePreview();
    EXPECT_EQ(widget->pageCount(), 2);
}

TEST_F(ReportOutputTest, RendererPaintsTextsBoxesAndLinesAtTheirMillimetres)
{
    ReportDocument d;
    d.pageName = QStringLiteral("custom");
    d.paperSize = QSizeF(100, 50);
    ReportPage page{1, {}};
    ReportOp box;
    box.kind = ReportOp::Kind::Box;
    box.rect = QRectF(10, 10, 20, 10);
    box.fill = QStringLiteral("#ff0000");
    box.lineWidth = 0;
    ReportOp text;
    // The kind is left at its default, which is painted as text.
    text.rect = QRectF(50, 10, 40, 10);
    text.text = QStringLiteral("Šifra 1.234,50");
    text.font = ReportFont{QStringLiteral("DejaVu Sans"), 12};
    text.lineHeight = ReportPaginator::lineHeight(text.font);
    ReportOp line;
    line.kind = ReportOp::Kind::Line;
    // A line runs between two opposite corners of its rectangle, so a level line has a rectangle
    // of no height.
    line.rect = QRectF(QPointF(0, 40), QPointF(100, 40));
    line.lineWidth = 1;
    QTemporaryDir dir;
    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(dir.filePath(QStringLiteral("plavo.png"))));
    ReportOp image;
    image.kind = ReportOp::Kind::Image;
    image.rect = QRectF(35, 25, 10, 10);
    image.imagePath = dir.filePath(QStringLiteral("plavo.png"));
    page.ops = {box, text, line, image};

    // 10 pixels a millimetre.
    QImage img(1000, 500, QImage::Format_RGB32);
    // paint receives just the painter and the page, so the scale from millimetres to pixels has to
    // come from the resolution set on the image.
    img.setDotsPerMeterX(10000);
    img.setDotsPerMeterY(10000);
    img.fill(Qt::white);
    {
        // The painter ends with this block, before the pixels are read.
        QPainter p(&img);
        ReportRenderer().paint(p, page);
    }
    // Pixel (200, 150) is 20, 15 mm, the middle of the box; (350, 150) lies between the box, which
    // ends at 30 mm, and the text, which starts at 50 mm.
    EXPECT_EQ(img.pixelColor(200, 150), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(350, 150), QColor(Qt::white)) << "nothing outside the box";
    // The line at 40 mm is 1 mm wide and covers about rows 395 to 405, so row 400 is black and row
    // 380 stays white.
    EXPECT_EQ(img.pixelColor(500, 400), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(500, 380), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(400, 300), QColor(Qt::blue));
    // Counts the pixels that aren't white among the 400 x 100 of the text's rectangle. A lower
    // bound proves that text is there without tying the test to exact glyph shapes.
    int ink = 0;
    for (int x = 500; x < 900; ++x)
        for (int y = 100; y < 200; ++y)
            ink += img.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_GT(ink, 500) << "the text is painted in its rectangle";

    auto width = ReportRenderer::measuredTextWidth();
    const ReportFont f{QStringLiteral("DejaVu Sans"), 10};
    EXPECT_GT(width(QStringLiteral("WWWW"), f), width(QStringLiteral("iiii"), f));
    // Ten digits at 10 pt take 63.6 pt, about 22.4 mm, so the function measures in millimetres.
    EXPECT_NEAR(width(QStringLiteral("0000000000"), f), 10 * 0.636 * 10 * 25.4 / 72, 2) << "DejaVu digits are 0.636 em";
}
