#pragma once
// Prints a paginated report on an installed printer. A printer name that is not
// installed is refused, never replaced by another printer; an empty name means
// the default printer.

#include "platform/report/ReportDocument.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <limits>
#include <optional>

namespace platform {

class ReportPrinter {
public:
    struct Options {
        QString printerName;     // empty: the default printer
        int copies = 1;          // below 1 prints one
        int fromPage = 1;        // page numbers of the report
        int toPage = std::numeric_limits<int>::max();

        // Printer settings of the environment; unset: the layout's or the printer's own.
        std::optional<QPageLayout::Orientation> orientation;
        std::optional<QPageSize> pageSize;
        std::optional<QPrinter::PaperSource> paperSource;
        std::optional<QPrinter::DuplexMode> duplex;
        std::optional<QPrinter::ColorMode> colorMode;
        std::optional<bool> collate;

        // Printer environment lines, KEY=value with the key in any letter case, the
        // first line of a key counting: DEVICE (printer name), COPIES, ORIENTATION
        // (0 portrait, other landscape), PAPERSIZE (Windows paper number),
        // DEFAULTSOURCE (Windows bin number), DUPLEX (1 simplex, 2 long edge, 3 short
        // edge), COLOR (1 monochrome, 2 colour) and COLLATE (0 or 1). Other keys and
        // values that are not whole numbers, or numbers without meaning, are ignored.
        static Options fromEnvironment(const QStringList& lines);

        // The document's page with the paper size and orientation laid over it.
        QPageLayout pageLayout(const ReportDocument& doc) const;
        // The paper size and orientation laid over a document's page (before its
        // pages are laid out, so that the bands fit the paper printed on).
        void applyPage(QString* pageName, QSizeF* paperSize, bool* landscape) const;
        // Page, bin, duplex, colour and collation on a printer.
        void applyTo(QPrinter& printer, const ReportDocument& doc) const;
    };

    // The installed printer of that name (compared whole, ignoring letter case), or
    // the default printer for an empty name; nullopt and a message when there is none.
    static std::optional<QPrinterInfo> find(const QString& name, QString* error);
    static bool print(const ReportDocument& doc, const Options& options, QString* error);
};

} // namespace platform
