/*
 * Lists the installed printers with their ports, from a replaceable source or else from the
 * system. fromSystem() takes the names and their order from Qt and uses CUPS only to look up the
 * device URI, so a printer is listed even when CUPS is not loaded or does not know it.
 */
#include "platform/report/PrinterList.h"

#include "platform/report/CupsLibrary.h"

#include <QPrinterInfo>

namespace platform {

namespace {

PrinterList::Source& source()
{
    static PrinterList::Source s;
    return s;
}

} // namespace

QList<PrinterList::Printer> PrinterList::installed()
{
    return source() ? source()() : fromSystem();
}

void PrinterList::setSource(Source s)
{
    source() = std::move(s);
}

QList<PrinterList::Printer> PrinterList::fromSystem()
{
    QList<Printer> out;
    const QStringList names = QPrinterInfo::availablePrinterNames();
    // Returning here keeps CUPS from being loaded when there are no printers.
    if (names.isEmpty())
        return out;
    const CupsLibrary& cups = CupsLibrary::get();
    cups_dest_t* dests = nullptr;
    // One fetch serves all the names; with a count of 0 getDest is not called and the ports stay
    // empty.
    const int count = cups ? cups.getDests(CUPS_HTTP_DEFAULT, &dests) : 0;
    for (const QString& name : names) {
        // An instance is listed as "queue/instance".
        const qsizetype slash = name.indexOf(u'/');
        const QByteArray queue = (slash >= 0 ? name.left(slash) : name).toUtf8();
        const QByteArray instance = slash >= 0 ? name.mid(slash + 1).toUtf8() : QByteArray();
        QString port;
        if (cups_dest_t* d = count ? cups.getDest(queue.constData(), instance.isEmpty() ? nullptr : instance.constData(),
                                                  count, dests)
                                   : nullptr)
            if (const char* uri = cups.getOption("device-uri", d->num_options, d->options))
                port = QString::fromUtf8(uri);
        out << Printer{name, port};
    }
    // The URIs are read out of dests, so it is freed only after the loop has copied them.
    if (cups)
        cups.freeDests(count, dests);
    return out;
}

} // namespace platform
