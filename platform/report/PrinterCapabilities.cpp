/*
 * Answers what a printer can do, from a replaceable source or, when none is set, from Qt and CUPS
 * together. of() chooses between the two at each call and keeps no answers. fromSystem() takes the
 * papers from QPrinterInfo and then asks CUPS for bins, copies and orientation; where CUPS gives
 * nothing, the defaults of Capabilities stay.
 */
#include "platform/report/PrinterCapabilities.h"

#include "platform/report/CupsLibrary.h"

#include <QPageSize>
#include <QPrinterInfo>

namespace platform {

namespace {

PrinterCapabilities::Source& source()
{
    // A static inside the function is built on first use, so setSource() works however early it is
    // called.
    static PrinterCapabilities::Source s;
    return s;
}

} // namespace

PrinterCapabilities::Capabilities PrinterCapabilities::of(const QString& printer)
{
    return source() ? source()(printer) : fromSystem(printer);
}

void PrinterCapabilities::setSource(Source s)
{
    source() = std::move(s);
}

int PrinterCapabilities::binnumber(const QString& mediaSource)
{
    // The keywords CUPS gives the PPD input slots that QPrinter's paper sources name.
    static const std::pair<const char*, int> bins[] = {
        {"top", 1},         {"bottom", 2},          {"middle", 3},           {"manual", 4},
        {"envelope", 5},    {"envelope-manual", 6}, {"auto", 7},             {"tractor", 8},
        {"any-small-format", 9}, {"any-large-format", 10}, {"large-capacity", 11}, {"main", 14},
        {"form-source", 15},
    };
    // The table is in lower case: "Manual" becomes "manual" and gives 4.
    const QString k = mediaSource.trimmed().toLower();
    for (const auto& [name, number] : bins)
        if (k == QLatin1StringView(name))
            return number;
    return 0;
}

PrinterCapabilities::Capabilities PrinterCapabilities::fromSystem(const QString& printer)
{
    Capabilities caps;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull())
        return caps;
    for (const QPageSize& size : info.supportedPageSizes()) {
        const int n = size.windowsId();
        // A size without a positive number counts as known and is left out; of several sizes with
        // one number the first stays.
        bool known = n <= 0;
        for (const Paper& p : std::as_const(caps.papers))
            known = known || p.number == n;
        if (!known)
            caps.papers << Paper{size.name(), n};
    }
    caps.currentPaper = info.defaultPageSize().windowsId();

    // An instance is named "queue/instance".
    const qsizetype slash = printer.indexOf(u'/');
    // For "laser/draft" the queue is "laser" and the instance "draft"; a name without a slash is
    // all queue.
    const QByteArray queue = (slash >= 0 ? printer.left(slash) : printer).toUtf8();
    const QByteArray instance = slash >= 0 ? printer.mid(slash + 1).toUtf8() : QByteArray();
    const CupsLibrary& cups = CupsLibrary::get();
    cups_dest_t* dest = cups ? cups.getNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                                 instance.isEmpty() ? nullptr : instance.constData())
                             : nullptr;
    if (!dest)
        return caps;
    if (cups_dinfo_t* dinfo = cups.copyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (ipp_attribute_t* a = cups.findDestSupported(CUPS_HTTP_DEFAULT, dest, dinfo, "media-source")) {
            for (int i = 0; i < cups.count(a); ++i) {
                const char* keyword = cups.string(a, i, nullptr);
                const int n = keyword ? binnumber(QString::fromUtf8(keyword)) : 0;
                // Keywords that binnumber() does not know give 0 and are left out; a number
                // already listed keeps its first name.
                bool known = n <= 0;
                for (const Bin& b : std::as_const(caps.bins))
                    known = known || b.number == n;
                if (known)
                    continue;
                // The keyword itself serves as the name when CUPS has no text for it.
                const char* shown = cups.localizeDestValue(CUPS_HTTP_DEFAULT, dest, dinfo, "media-source", keyword);
                caps.bins << Bin{QString::fromUtf8(shown ? shown : keyword), n};
            }
        }
        if (ipp_attribute_t* a = cups.findDestDefault(CUPS_HTTP_DEFAULT, dest, dinfo, "media-source"))
            if (const char* keyword = cups.string(a, 0, nullptr))
                caps.currentBin = binnumber(QString::fromUtf8(keyword));
        if (ipp_attribute_t* a = cups.findDestSupported(CUPS_HTTP_DEFAULT, dest, dinfo, "copies")) {
            // The limit comes as a range or as one integer: a range of 1 to 999 gives 999. With
            // neither, upper stays 0 and maxCopies keeps its default.
            int upper = 0;
            if (cups.valueTag(a) == IPP_TAG_RANGE)
                cups.range(a, 0, &upper);
            else if (cups.valueTag(a) == IPP_TAG_INTEGER)
                upper = cups.integer(a, 0);
            if (upper > 0)
                caps.maxCopies = upper;
        }
        if (ipp_attribute_t* a = cups.findDestDefault(CUPS_HTTP_DEFAULT, dest, dinfo, "copies"))
            caps.currentCopies = std::max(1, cups.integer(a, 0));
        if (ipp_attribute_t* a = cups.findDestDefault(CUPS_HTTP_DEFAULT, dest, dinfo, "orientation-requested"))
            caps.landscape = cups.integer(a, 0) == IPP_ORIENT_LANDSCAPE;
        // The texts and numbers read through dinfo have been copied into caps by now, so it can
        // go, and after it the destination it describes.
        cups.freeDestInfo(dinfo);
    }
    cups.freeDests(1, dest);
    return caps;
}

} // namespace platform
