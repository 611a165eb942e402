/*
 * Sets up one printer from the document's environment and gives it to the dialog, which asks for
 * the pages through paintRequested. The handler draws from the stored document with the stored
 * renderer, so both must live as long as the dialog.
 */
#include "platform/report/ReportPreview.h"

#include "platform/report/ReportPrinter.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace platform {

ReportPreview::ReportPreview(ReportDocument doc, const QString& printerName, QWidget* parent) : doc_(std::move(doc))
{
    std::optional<QPrinterInfo> info;
    if (!printerName.trimmed().isEmpty())
        info = ReportPrinter::find(printerName, nullptr);
    // An unknown name gives no message, as find() gets a null error, and the default printer is
    // used.
    printer_ = info ? std::make_unique<QPrinter>(*info, QPrinter::HighResolution)
                    : std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setFullPage(true);
    ReportPrinter::Options::fromEnvironment(doc_.environment).applyTo(*printer_, doc_);
    printer_->setDocName(doc_.title);
    dialog_ = std::make_unique<QPrintPreviewDialog>(printer_.get(), parent);
    dialog_->setWindowTitle(windowTitle());
    QObject::connect(dialog_.get(), &QPrintPreviewDialog::paintRequested, dialog_.get(), [this](QPrinter* printer) {
        QPainter p;
        if (p.begin(printer)) {
            renderer_.paintAll(p, *printer, doc_.pages);
            p.end();
        }
    });
}

// Defined here because the unique_ptr members need the complete Qt types, which the header only
// forward declares.
ReportPreview::~ReportPreview() = default;

int ReportPreview::exec()
{
    dialog_->setWindowState(dialog_->windowState() | Qt::WindowMaximized);
    return dialog_->exec();
}

} // namespace platform
