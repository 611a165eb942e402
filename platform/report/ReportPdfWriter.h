#pragma once
// Writes a paginated report to a PDF file; the texts are real text.

#include "platform/report/ReportDocument.h"

namespace platform {

class ReportPdfWriter {
public:
    // The page is the document's with the paper size and orientation of its printer
    // environment. False and a message when the file cannot be written or there is
    // no page.
    static bool write(const ReportDocument& doc, const QString& path, QString* error);
};

} // namespace platform
