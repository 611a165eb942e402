#pragma once
// An invoice header as the book of issued invoices reads it.

#include <QDate>
#include <QString>

namespace interchange {

struct InvoiceHeaderRow {
    QString uqId;
    QString itemId;
    int operSign = 1;       // -1 for a credit note
    QString oznDok;
    QDate datumDok;
    QString pozicija;
    QString idKupca;
    QString txKupca;        // the customer's NAD text
    QString nidVal;
    QString kidVal;
};

} // namespace interchange
