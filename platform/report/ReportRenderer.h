#pragma once
// Paints the operations of report pages with a QPainter: the one renderer of the
// PDF, printer and preview back ends. Needs a QGuiApplication (fonts).

#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPaginator.h"

#include <QHash>
#include <QImage>
#include <QPageLayout>

class QFont;
class QPainter;
class QPagedPaintDevice;

namespace platform {

class ReportRenderer {
public:
    // One page; the painter's device has its origin at the paper's top-left corner
    // and its resolution tells the millimetre.
    void paint(QPainter& p, const ReportPage& page) const;
    // Pages on an active painter of a paged device, a new page between two;
    // the whole run repeated for copies.
    bool paintAll(QPainter& p, QPagedPaintDevice& device, const QList<ReportPage>& pages, int copies = 1) const;

    // The document's paper and orientation, without margins.
    static QPageLayout pageLayout(const ReportDocument& doc);
    static QFont qtFont(const ReportFont& f);
    // Text widths measured with the fonts, for the paginator; the estimate when
    // there is no QGuiApplication.
    static ReportPaginator::TextWidth measuredTextWidth();
    // False and a message when the program runs without a QGuiApplication.
    static bool guiAvailable(QString* error);

private:
    mutable QHash<QString, QImage> images_;
};

} // namespace platform
