/*
 * Draws laid-out report pages through a QPainter, turning their millimetres into device units by
 * the resolution of the device painted on. paintAll() walks copies and pages and hands each page
 * to paint(), which draws the operations in list order, so later ones cover earlier ones. Painting
 * and measuring both take their fonts from qtFont(), so the widths the paginator gets belong to
 * the fonts drawn.
 */
#include "platform/report/ReportRenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

namespace platform {

namespace {

constexpr double MmPerInch = 25.4;

QRectF scaled(const QRectF& r, double k)
{
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
}

} // namespace

QFont ReportRenderer::qtFont(const ReportFont& f)
{
    QFont q(f.family.isEmpty() ? QStringLiteral("DejaVu Sans") : f.family);
    q.setPointSizeF(f.size);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    return q;
}

void ReportRenderer::paint(QPainter& p, const ReportPage& page) const
{
    // Device units per millimetre, 10 at 254 dpi. The horizontal resolution serves both axes, so
    // the device must have the same one vertically.
    const double k = p.device()->logicalDpiX() / MmPerInch;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const ReportOp& op : page.ops) {
        switch (op.kind) {
        case ReportOp::Kind::Text: {
            p.setFont(qtFont(op.font));
            p.setPen(Qt::black);
            const QStringList lines = op.text.split(u'\n');
            const QRectF r = scaled(op.rect, k);
            if (lines.size() == 1) {
                p.drawText(r, int(op.align | Qt::AlignVCenter | Qt::TextSingleLine), lines.first());
                break;
            }
            const double lh = op.lineHeight * k;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                QRectF lr(r.x(), r.y() + i * lh, r.width(), lh);
                // A line is drawn if its top lies inside the rectangle: with 4 mm lines in 10 mm,
                // those at 0, 4 and 8 are drawn and the one at 12 ends the loop. The 0.01 absorbs
                // rounding when the height is an exact number of lines.
                if (lr.top() >= r.bottom() - 0.01)
                    break;
                p.drawText(lr, int(op.align | Qt::AlignVCenter | Qt::TextSingleLine), lines[i]);
            }
            break;
        }
        case ReportOp::Kind::Line:
        case ReportOp::Kind::Box: {
            // Qt draws a pen of width 0 as a one-pixel line, so no width has to mean no pen; a box
            // can still be filled.
            if (op.lineWidth > 0) {
                QPen pen(Qt::black, op.lineWidth * k);
                pen.setCapStyle(Qt::FlatCap);
                pen.setJoinStyle(Qt::MiterJoin);
                p.setPen(pen);
            } else {
                p.setPen(Qt::NoPen);
            }
            if (op.kind == ReportOp::Kind::Line) {
                p.drawLine(op.rect.topLeft() * k, op.rect.bottomRight() * k);
            } else {
                QColor fill(op.fill);
                p.setBrush(op.fill.isEmpty() || !fill.isValid() ? QBrush(Qt::NoBrush) : QBrush(fill));
                p.drawRect(scaled(op.rect, k));
                p.setBrush(Qt::NoBrush);
            }
            break;
        }
        case ReportOp::Kind::Image: {
            auto it = images_.find(op.imagePath);
            // A failed load is stored too, as a null image, so a missing file is tried once per
            // renderer and then skipped.
            if (it == images_.end())
                it = images_.insert(op.imagePath, QImage(op.imagePath));
            if (it->isNull())
                break;
            QRectF r = scaled(op.rect, k);
            // Fits the picture without distortion, at the top left: 200x100 pixels in a 60x60
            // rectangle become 60x30.
            QSizeF s = QSizeF(it->size()).scaled(r.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(r.topLeft(), s), *it);
            break;
        }
        }
    }
    p.restore();
}

bool ReportRenderer::paintAll(QPainter& p, QPagedPaintDevice& device, const QList<ReportPage>& pages, int copies) const
{
    bool first = true;
    for (int c = 0; c < std::max(1, copies); ++c) {
        for (const ReportPage& page : pages) {
            // The painter starts on an open page, and first is kept across copies: 3 pages in 2
            // copies need 5 new pages and come out as 1 2 3 1 2 3.
            if (!first && !device.newPage())
                return false;
            first = false;
            paint(p, page);
        }
    }
    return true;
}

QPageLayout ReportRenderer::pageLayout(const ReportDocument& doc)
{
    QPageSize size;
    const QPageSize::PageSizeId ids[] = {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::Letter, QPageSize::Legal};
    const char* names[] = {"A3", "A4", "A5", "Letter", "Legal"};
    for (int i = 0; i < 5; ++i)
        if (doc.pageName == QLatin1String(names[i]))
            size = QPageSize(ids[i]);
    if (!size.isValid()) {
        // paperSize is already turned for landscape, while QPageSize wants the upright size:
        // 297x210 becomes 210x297 here, and the Landscape layout below turns it back.
        QSizeF upright = doc.landscape ? doc.paperSize.transposed() : doc.paperSize;
        size = QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    }
    return QPageLayout(size, doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

ReportPaginator::TextWidth ReportRenderer::measuredTextWidth()
{
    return [](const QString& text, const ReportFont& font) {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return ReportPaginator::estimatedTextWidth(text, font);
        constexpr int Dpi = 1200;
        // A one-pixel image made once lends the metrics a fine resolution without a printer; the
        // advance is then converted back to millimetres.
        static QImage device = [] {
            QImage i(1, 1, QImage::Format_Mono);
            i.setDotsPerMeterX(int(Dpi / MmPerInch * 1000));
            i.setDotsPerMeterY(int(Dpi / MmPerInch * 1000));
            return i;
        }();
        QFontMetricsF fm(qtFont(font), &device);
        return fm.horizontalAdvance(text) * MmPerInch / device.logicalDpiX();
    };
}

bool ReportRenderer::guiAvailable(QString* error)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    if (error)
        *error = QStringLiteral("Ispis izvještaja traži grafičko okruženje programa.");
    return false;
}

} // namespace platform
