#pragma once
// What the printer dialog chooses on its own: the printers it offers and the one
// chosen on opening, the paper size, bin, copies and orientation chosen on opening,
// and what is kept when the clerk takes another printer. Entries are indexes into
// the lists given; -1 when a list is empty.

#include "platform/report/PrinterCapabilities.h"
#include "platform/report/PrinterList.h"

#include <optional>

namespace shell {

class PrinterChoices {
public:
    using Printer = platform::PrinterList::Printer;
    using Paper = platform::PrinterCapabilities::Paper;
    using Bin = platform::PrinterCapabilities::Bin;

    struct Copies {
        int maximum = 1;     // the spinner's upper bound
        bool enabled = false;
        int value = 1;
        bool operator==(const Copies&) const = default;
    };

    // The installed printers sorted by name (letter case ignored), without those whose
    // upper-cased name the upper-cased exclusions contain.
    static QList<Printer> offered(const QList<Printer>& installed, const QString& exclusions);
    // On opening: the last printer of the layout's name (letter case ignored), else
    // the operating system's default printer, else the first.
    static int printer(const QList<Printer>& offered, const QString& defaultName,
                       const std::optional<QString>& layoutDevice);
    // On opening: the layout's size or bin when the printer has it, else the printer's
    // current one, else the first.
    static int paper(const QList<Paper>& papers, int current, std::optional<int> layout);
    static int bin(const QList<Bin>& bins, int current, std::optional<int> layout);
    // On opening: at most the printer's maximum (at least 1, at most 9999), enabled
    // when that is above 1; the layout's copies when it gave them and the spinner is
    // enabled, else 1.
    static Copies copies(int maxCopies, std::optional<int> layout);
    // On opening: the layout's orientation when it gave one (0 portrait, any other
    // value landscape), else the printer's.
    static bool landscape(bool printerLandscape, std::optional<int> layout);

    // Another printer: the paper size or bin of the remembered number, else the first.
    static int keeppaper(const QList<Paper>& papers, int remembered);
    static int keepbin(const QList<Bin>& bins, int remembered);
    // Another printer: the remembered copies unless above the new upper bound, which
    // they then become.
    static Copies keepcopies(int maxCopies, int remembered);
};

} // namespace shell
