#pragma once
// The printers installed on this workstation, in the order the system lists them,
// each with its port: the CUPS device URI, empty where CUPS does not know the
// printer. Tests give their own list instead.

#include <QList>
#include <QString>
#include <functional>

namespace platform {

class PrinterList {
public:
    struct Printer {
        QString name;
        QString port;
        bool operator==(const Printer&) const = default;
    };
    using Source = std::function<QList<Printer>()>;

    static QList<Printer> installed();
    // Replaces the system's list; an empty source gives the system's list again.
    static void setSource(Source source);

private:
    static QList<Printer> fromSystem();
};

} // namespace platform
