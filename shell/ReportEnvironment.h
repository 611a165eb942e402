#pragma once
// The printer environment a print run gives a layout: the layout's own lines with
// the layout row's printer settings laid over them, then the printer and the copies
// of the run; the OUTPUT= line is dropped.

#include <QStringList>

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
};

} // namespace shell
