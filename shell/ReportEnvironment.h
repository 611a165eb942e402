#pragma once
// The printer environment a print run gives a layout: the layout's own lines with
// the layout row's printer settings laid over them, then the printer and the copies
// of the run; the OUTPUT= line is dropped. Also what the interactive printer dialog
// reads of a layout's environment and the lines it prints with.

#include <QStringList>
#include <optional>

namespace shell {

class ReportEnvironment {
public:
    // layout: the layout's lines; obrData: the layout row's settings (lines of
    // KEY=value; a line without "=" is ignored). A settings line replaces the first
    // layout line that begins with its key (up to and with the "=", letter case
    // counts) or is added at the end. DEVICE= becomes the printer, COPIES= the larger
    // of copies and 1. Only lines holding "=" are kept.
    static QStringList overlay(const QStringList& layout, const QString& obrData, const QString& printer,
                               int copies);

    // The printer settings of a layout as the printer dialog reads them: each line,
    // upper-cased, is tested in this order: one containing "DEVICE" names the
    // printer (the text after its first "="), "ORIENTATION", "PAPERSIZE", "COPIES" and
    // "DEFAULTSOURCE" give whole numbers (the leading digits after the "=", 0 for
    // none). A later line wins; a line without "=" and other lines are ignored.
    struct Settings {
        std::optional<QString> device;
        std::optional<int> orientation;
        std::optional<int> paperSize;
        std::optional<int> copies;
        std::optional<int> defaultSource;
        bool operator==(const Settings&) const = default;
    };
    static Settings read(const QStringList& lines);
    // The environment the printer dialog prints with: exactly ORIENTATION=,
    // PAPERSIZE=, COPIES= and DEFAULTSOURCE=, in that order.
    static QStringList promptlines(int orientation, int paperSize, int copies, int defaultSource);
};

} // namespace shell
