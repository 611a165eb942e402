#pragma once
// What the print manager asks of the form or form set that opened it: the print
// data of each chosen print form, the notice of what a run printed, and the notice
// that it closes.

#include <QObject>
#include <QString>
#include <QStringList>

namespace framework {

class PrintCaller {
public:
    virtual ~PrintCaller() = default;
    // Before a chosen print form is printed (id blank-padded to 20); false skips it.
    virtual bool openprintdata(const QString& tcIdObr) = 0;
    // After each chosen print form, also one that openprintdata refused.
    virtual bool closeprintdata(const QString& tcIdObr) = 0;
    // After a run that printed print forms (a preview prints nothing): their ids,
    // trimmed, in the order printed.
    virtual void printedforms(const QStringList& tcIdObr) { (void)tcIdObr; }
    // The print manager goes: the caller empties its print slot (a form set also
    // frees its "PRINT" busy lock).
    virtual void printmanagerclosed(QObject* printManager) = 0;
};

} // namespace framework
