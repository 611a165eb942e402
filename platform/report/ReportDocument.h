#pragma once
// A paginated report: the pages of the requested range with their operations,
// ready for a back end (PDF, printer, preview).

#include "platform/report/ReportPage.h"

#include <QSizeF>
#include <QStringList>

namespace platform {

struct ReportDocument {
    QString title;
    QString pageName;             // "A4", "Letter", "custom" ...
    QSizeF paperSize;             // mm, as printed
    bool landscape = false;
    QStringList environment;      // the layout's printer environment lines
    int pageCount = 0;            // pages of the whole report
    QList<ReportPage> pages;      // only those of the page range
};

} // namespace platform
