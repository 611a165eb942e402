#pragma once
// The modal preview window "Pregled dokumenta" over a paginated report, drawn by
// the same renderer as the PDF and the printer. Building it shows nothing; exec()
// shows it maximised until the clerk closes it.

#include "platform/report/ReportDocument.h"
#include "platform/report/ReportRenderer.h"

#include <memory>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace platform {

class ReportPreview {
public:
    static QString windowTitle() { return QStringLiteral("Pregled dokumenta"); }

    // printerName: the printer the preview prints on when installed; else the default.
    // Page, bin, duplex and colour come from the document's printer environment.
    explicit ReportPreview(ReportDocument doc, const QString& printerName = QString(), QWidget* parent = nullptr);
    ~ReportPreview();
    ReportPreview(const ReportPreview&) = delete;
    ReportPreview& operator=(const ReportPreview&) = delete;

    QPrintPreviewDialog& dialog() { return *dialog_; }
    int exec();

private:
    ReportDocument doc_;
    ReportRenderer renderer_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPrintPreviewDialog> dialog_;
};

} // namespace platform
