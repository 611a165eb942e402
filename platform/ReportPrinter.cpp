#include "platform/ReportPrinter.h"

#include "platform/ReportRenderer.h"

#include <QPainter>
#include <QPrinter>

namespace platform {

ReportPrinter::Options ReportPrinter::Options::fromEnvironment(const QStringList& lines)
{
    Options o;
    bool device = false, copies = false;
    for (const QString& raw : lines) {
        const QString l = raw.trimmed();
        if (!device && l.startsWith(u"DEVICE=", Qt::CaseInsensitive)) {
            o.printerName = l.mid(7).trimmed();
            device = true;
        } else if (!copies && l.startsWith(u"COPIES=", Qt::CaseInsensitive)) {
            o.copies = std::max(1, l.mid(7).trimmed().toInt());
            copies = true;
        }
    }
    return o;
}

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
    printer.setPageLayout(ReportRenderer::pageLayout(doc));
    printer.setDocName(doc.title);
    const int copies = std::max(1, o.copies);
    printer.setCopyCount(copies);
    const int ownCopies = printer.supportsMultipleCopies() ? 1 : copies;
    if (ownCopies > 1)
        printer.setCopyCount(1);
    QPainter p;
    if (!p.begin(&printer))
        return fail(QStringLiteral("Ispis na štampač \"%1\" nije moguće započeti.").arg(info->printerName()));
    ReportRenderer renderer;
    bool ok = renderer.paintAll(p, printer, pages, ownCopies);
    if (!p.end() || !ok)
        return fail(QStringLiteral("Ispis na štampač \"%1\" nije uspio.").arg(info->printerName()));
    return true;
}

} // namespace platform
