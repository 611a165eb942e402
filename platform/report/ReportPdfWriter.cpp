/*
 * Paints the document's pages through a QPdfWriter into a file opened here. Page geometry comes
 * from the printer options parsed out of the document's environment, so PDF and print share one
 * layout. Each failure ends in false with a message.
 */
#include "platform/report/ReportPdfWriter.h"

#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportRenderer.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace platform {

bool ReportPdfWriter::write(const ReportDocument& doc, const QString& path, QString* error)
{
    auto fail = [&](const QString& m) {
        if (error)
            *error = m;
        return false;
    };
    if (!ReportRenderer::guiAvailable(error))
        return false;
    // Both checks come before the file is opened, because Truncate would empty an existing file at
    // that path.
    if (doc.pages.isEmpty())
        return fail(QStringLiteral("Izvještaj nema stranica za ispis."));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("Datoteku \"%1\" nije moguće zapisati: %2.").arg(path, file.errorString()));
    bool ok = true;
    {
        // The writer holds only a pointer to file, so this scope destroys it before the file is
        // closed.
        QPdfWriter pdf(&file);
        pdf.setResolution(600);
        pdf.setTitle(doc.title);
        pdf.setCreator(QStringLiteral(APP_NAME));
        pdf.setPageLayout(ReportPrinter::Options::fromEnvironment(doc.environment).pageLayout(doc));
        QPainter p;
        if (!p.begin(&pdf))
            return fail(QStringLiteral("Datoteku \"%1\" nije moguće zapisati.").arg(path));
        ReportRenderer renderer;
        ok = renderer.paintAll(p, pdf, doc.pages);
        p.end();
    }
    file.close();
    // Checked after close(), since buffered bytes may fail only when flushed.
    if (!ok || file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("Datoteku \"%1\" nije moguće zapisati: %2.").arg(path, file.errorString()));
    return true;
}

} // namespace platform
