#pragma once
// Prints a paginated report on an installed printer. A printer name that is not
// installed is refused, never replaced by another printer; an empty name means
// the default printer.

#include "platform/ReportDocument.h"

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

        // DEVICE= and COPIES= of printer environment lines.
        static Options fromEnvironment(const QStringList& lines);
    };

    // The installed printer of that name (compared whole, ignoring letter case), or
    // the default printer for an empty name; nullopt and a message when there is none.
    static std::optional<QPrinterInfo> find(const QString& name, QString* error);
    static bool print(const ReportDocument& doc, const Options& options, QString* error);
};

} // namespace platform
