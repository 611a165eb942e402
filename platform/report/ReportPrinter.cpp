/*
 * Turns the printer environment lines of a report into options, applies them to a page layout or a
 * QPrinter, and prints the chosen pages. The options are optional overrides: one that is unset
 * leaves the document's page or the printer's own setting in force. PDF output and preview use the
 * same parsing and page calculation, while print() also looks up the printer and settles who makes
 * the copies.
 */
#include "platform/report/ReportPrinter.h"

#include "platform/report/ReportRenderer.h"

#include <QPainter>
#include <QPrinter>
#include <QSet>

namespace platform {

namespace {

// A number without an entry gives nullopt, so applyTo() leaves the paper source alone.
std::optional<QPrinter::PaperSource> binSource(int bin)
{
    switch (bin) {
    case 1: return QPrinter::OnlyOne;
    case 2: return QPrinter::Lower;
    case 3: return QPrinter::Middle;
    case 4: return QPrinter::Manual;
    case 5: return QPrinter::Envelope;
    case 6: return QPrinter::EnvelopeManual;
    case 7: return QPrinter::Auto;
    case 8: return QPrinter::Tractor;
    case 9: return QPrinter::SmallFormat;
    case 10: return QPrinter::LargeFormat;
    case 11: return QPrinter::LargeCapacity;
    case 14: return QPrinter::Cassette;
    case 15: return QPrinter::FormSource;
    default: return std::nullopt;
    }
}

} // namespace

// Reads KEY=value lines, ignoring case and outer blanks in the key; " copies = 0 " gives the key
// COPIES and, through the lower limit, 1 copy. Unknown keys are passed over.
ReportPrinter::Options ReportPrinter::Options::fromEnvironment(const QStringList& lines)
{
    Options o;
    QSet<QString> seen;
    for (const QString& raw : lines) {
        const QString l = raw.trimmed();
        const qsizetype eq = l.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = l.left(eq).trimmed().toUpper();
        if (seen.contains(key))
            continue;
        // The first line of a key wins even if its value is unusable: after COPIES=x, a later
        // COPIES=2 is ignored.
        seen.insert(key);
        const QString text = l.mid(eq + 1).trimmed();
        bool isNumber = false;
        const int n = text.toInt(&isNumber);
        // Handled before the number test, since a device name is text; every other key needs an
        // integer.
        if (key == u"DEVICE") {
            o.printerName = text;
        } else if (!isNumber) {
            continue;
        } else if (key == u"COPIES") {
            o.copies = std::max(1, n);
        } else if (key == u"ORIENTATION") {
            o.orientation = n == 0 ? QPageLayout::Portrait : QPageLayout::Landscape;
        } else if (key == u"PAPERSIZE") {
            const QPageSize::PageSizeId id = QPageSize::id(n);
            // QPageSize::id() answers Custom for a number it doesn't know, and then the document's
            // own size stays.
            if (n > 0 && id != QPageSize::Custom)
                o.pageSize = QPageSize(id);
        } else if (key == u"DEFAULTSOURCE") {
            o.paperSource = binSource(n);
        } else if (key == u"DUPLEX") {
            if (n == 1)
                o.duplex = QPrinter::DuplexNone;
            else if (n == 2)
                o.duplex = QPrinter::DuplexLongSide;
            else if (n == 3)
                o.duplex = QPrinter::DuplexShortSide;
        } else if (key == u"COLOR") {
            if (n == 1)
                o.colorMode = QPrinter::GrayScale;
            else if (n == 2)
                o.colorMode = QPrinter::Color;
        } else if (key == u"COLLATE") {
            if (n == 0 || n == 1)
                o.collate = n == 1;
        }
    }
    return o;
}

// The three arguments are both input and result. The size is first turned upright, so that a new
// paper size or orientation can be applied independently, then turned back if landscape. A
// landscape 297 x 210 page with pageSize A5 and no orientation becomes 148 x 210 upright and ends
// as 210 x 148.
void ReportPrinter::Options::applyPage(QString* pageName, QSizeF* paperSize, bool* landscape) const
{
    const bool wasLandscape = *landscape;
    QSizeF upright = wasLandscape ? paperSize->transposed() : *paperSize;
    if (pageSize) {
        *pageName = pageSize->key();
        upright = pageSize->size(QPageSize::Millimeter);
    }
    if (orientation)
        *landscape = *orientation == QPageLayout::Landscape;
    *paperSize = *landscape ? upright.transposed() : upright;
}

QPageLayout ReportPrinter::Options::pageLayout(const ReportDocument& doc) const
{
    // Only the page fields are copied; the caller's document stays unchanged and its pages are not
    // duplicated.
    ReportDocument d;
    d.pageName = doc.pageName;
    d.paperSize = doc.paperSize;
    d.landscape = doc.landscape;
    applyPage(&d.pageName, &d.paperSize, &d.landscape);
    return ReportRenderer::pageLayout(d);
}

void ReportPrinter::Options::applyTo(QPrinter& printer, const ReportDocument& doc) const
{
    printer.setPageLayout(pageLayout(doc));
    if (paperSource)
        printer.setPaperSource(*paperSource);
    if (duplex)
        printer.setDuplex(*duplex);
    if (colorMode)
        printer.setColorMode(*colorMode);
    if (collate)
        printer.setCollateCopies(*collate);
}

// An empty name means the system default printer. Otherwise the whole name must match, ignoring
// case, and the lookup uses the installed spelling.
std::optional<QPrinterInfo> ReportPrinter::find(const QString& name, QString* error)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty()) {
        QPrinterInfo def = QPrinterInfo::defaultPrinter();
        if (!def.isNull())
            return def;
        if (error)
            *error = QStringLiteral("Na ovom računalu nije postavljen zadani štampač; izvještaj nije ispisan.");
        return std::nullopt;
    }
    for (const QString& n : QPrinterInfo::availablePrinterNames())
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return QPrinterInfo::printerInfo(n);
    if (error)
        *error = QStringLiteral("Štampač \"%1\" nije instaliran na ovom računalu; izvještaj nije ispisan.").arg(wanted);
    return std::nullopt;
}

bool ReportPrinter::print(const ReportDocument& doc, const Options& o, QString* error)
{
    auto fail = [&](const QString& m) {
        if (error)
            *error = m;
        return false;
    };
    if (!ReportRenderer::guiAvailable(error))
        return false;
    // find() has already set the message, so it is not overwritten here.
    auto info = find(o.printerName, error);
    if (!info)
        return false;
    QList<ReportPage> pages;
    for (const ReportPage& p : doc.pages)
        if (p.number >= o.fromPage && p.number <= o.toPage)
            pages << p;
    if (pages.isEmpty())
        return fail(QStringLiteral("Izvještaj nema stranica za ispis."));

    QPrinter printer(*info, QPrinter::HighResolution);
    printer.setFullPage(true);
    o.applyTo(printer, doc);
    printer.setDocName(doc.title);
    const int copies = std::max(1, o.copies);
    printer.setCopyCount(copies);
    // Copies are made either by the printer or by the renderer, never both, or they would
    // multiply. For 3 copies, a printer that supports them keeps a count of 3 and the renderer
    // gets 1; otherwise the printer is set back to 1 and the renderer gets 3.
    const int ownCopies = printer.supportsMultipleCopies() ? 1 : copies;
    if (ownCopies > 1)
        printer.setCopyCount(1);
    QPainter p;
    if (!p.begin(&printer))
        return fail(QStringLiteral("Ispis na štampač \"%1\" nije moguće započeti.").arg(info->printerName()));
    ReportRenderer renderer;
    bool ok = renderer.paintAll(p, printer, pages, ownCopies);
    // end() stands first in the condition so that it runs even when painting failed.
    if (!p.end() || !ok)
        return fail(QStringLiteral("Ispis na štampač \"%1\" nije uspio.").arg(info->printerName()));
    return true;
}

} // namespace platform
