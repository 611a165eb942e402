#pragma once
// What an installed printer offers: its paper sizes (numbered as the printer
// environment's PAPERSIZE, QPageSize::windowsId) with the current one, its paper
// bins (numbered as DEFAULTSOURCE, ReportPrinter's bin numbers, from CUPS
// "media-source") with the current one, the most copies it prints at once (9999
// when CUPS does not say), its current copies and orientation. Tests give their
// own answers instead.

#include <QList>
#include <QString>
#include <functional>

namespace platform {

class PrinterCapabilities {
public:
    struct Paper {
        QString name;
        int number = 0;
        bool operator==(const Paper&) const = default;
    };
    struct Bin {
        QString name;
        int number = 0;
        bool operator==(const Bin&) const = default;
    };
    struct Capabilities {
        QList<Paper> papers;
        int currentPaper = 0;   // 0: unknown
        QList<Bin> bins;
        int currentBin = 0;     // 0: unknown
        int maxCopies = 9999;
        int currentCopies = 1;
        bool landscape = false;
    };
    using Source = std::function<Capabilities(const QString& printer)>;

    static constexpr int MostCopies = 9999;

    // Nothing (no papers, no bins) for a printer that is not installed.
    static Capabilities of(const QString& printer);
    // Replaces the system's answers; an empty source gives the system's again.
    static void setSource(Source source);
    // The bin number of a CUPS "media-source" keyword; 0 for one without a number.
    static int binnumber(const QString& mediaSource);

private:
    static Capabilities fromSystem(const QString& printer);
};

} // namespace platform
