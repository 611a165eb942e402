#include "platform/report/PrinterList.h"

#include <QLibrary>
#include <QPrinterInfo>
#include <cups/cups.h>

namespace platform {

namespace {

// CUPS is loaded when the ports are first asked for, not with the program: the
// library and the many it needs would cost every start for a list seldom shown.
struct Cups {
    decltype(&cupsGetDests2) getDests = nullptr;
    decltype(&cupsGetDest) getDest = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;

    static const Cups& library()
    {
        static const Cups c = [] {
            Cups out;
            QLibrary lib(QStringLiteral("cups"), 2);
            if (!lib.load())
                return out;
            out.getDests = reinterpret_cast<decltype(&cupsGetDests2)>(lib.resolve("cupsGetDests2"));
            out.getDest = reinterpret_cast<decltype(&cupsGetDest)>(lib.resolve("cupsGetDest"));
            out.getOption = reinterpret_cast<decltype(&cupsGetOption)>(lib.resolve("cupsGetOption"));
            out.freeDests = reinterpret_cast<decltype(&cupsFreeDests)>(lib.resolve("cupsFreeDests"));
            if (!out.getDests || !out.getDest || !out.getOption || !out.freeDests)
                out = Cups();
            return out;
        }();
        return c;
    }
    explicit operator bool() const { return getDests != nullptr; }
};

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
    if (names.isEmpty())
        return out;
    const Cups& cups = Cups::library();
    cups_dest_t* dests = nullptr;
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
    if (cups)
        cups.freeDests(count, dests);
    return out;
}

} // namespace platform
