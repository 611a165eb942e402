#pragma once
// The print data of the invoice family: `zaglavlje`, the stored header row of the
// invoice, and `stavke`, its stored items with exempt items first, grouped by
// exemption; both in-memory cursors of the form set's session, read from the stored
// tables through work aliases, so that unsaved edits do not print. The foreign
// invoice's print forms also carry `hnbtecaj`, the rate of the invoice currency on
// the HNB list of the invoice date; a print form that prints that rate is skipped,
// with the reason, when the list has no rate for the currency.

#include "platform/db/Record.h"

#include <QList>
#include <QString>

namespace platform {
class DataSession;
}

namespace invoices {

class InvoicePrintData {
public:
    struct Form {
        const char* id;
        bool hnbColumn;     // zaglavlje carries hnbtecaj
        bool printsHnbRate; // the layout prints it
    };
    // The print form of an id (blanks ignored); nullptr for an id the family does not print.
    static const Form* form(const QString& id);

    // The print order of the items: exemption share descending, then exemption code,
    // then as stored.
    static QList<int> itemOrder(const QList<platform::Record>& items);

    // Builds both cursors for the header; false (nothing left open) when one cannot be
    // made or the HNB rate the form prints is missing, `why` then says so.
    // `hnbRate` false: no form carries the rate, whatever its id.
    static bool open(platform::DataSession& s, const QString& printId, const QString& headerId, QString* why,
                     bool hnbRate = true);
    static void close(platform::DataSession& s);
};

} // namespace invoices
