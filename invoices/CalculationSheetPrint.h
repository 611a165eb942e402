#pragma once
// What a calculation sheet prints per paying party: the lines in the order they
// print (by party, then exemption), and for each party, lines without one as a
// party of their own, the sums of its lines in the columns of an invoice header.

#include "invoices/InvoiceTotals.h"
#include "platform/db/Record.h"

#include <QList>

namespace invoices {

class CalculationSheetPrint {
public:
    struct PartyTotals {
        QString id_stranke;
        QString tx_stranke;
        // the party's lines summed; nothing is paid in advance
        InvoiceTotals totals;

        // The totals' fields, then the party's, to go after the sheet's own.
        platform::Record record() const;
    };

    // The indexes of the lines (rows of `obracun_s`) in print order: by party, then by
    // exemption code, then as stored.
    static QList<int> printOrder(const QList<platform::Record>& lines);
    // One row per party in print order; the party's NAD text from its first line in
    // print order that has one. Exact sums.
    static QList<PartyTotals> byParty(const QList<platform::Record>& lines);
};

} // namespace invoices
