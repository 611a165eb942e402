#pragma once
// One line of the book of issued invoices: an invoice with its total, its tax and
// its base split by the tax treatment of its items, signed by the document.

#include "platform/value/Decimal.h"
#include "platform/value/Value.h"

#include <QDate>
#include <QList>
#include <QString>

namespace interchange {

struct IssuedInvoiceRow {
    QString uqId;
    QDate datumDok;
    QString oznDok;
    QString pozicija;
    QString idKupca;
    platform::Decimal iznos;
    platform::Decimal nepodpdv;     // position 1, not taxable
    platform::Decimal oslpdvizv;    // 2, exempt for export
    platform::Decimal oslpdvost;    // 3, exempt other
    platform::Decimal oslpdvtuz;    // 4, exempt domestic
    platform::Decimal nijepdvel;    // 5, not a tax element
    platform::Decimal stopanula;    // no position, rate 0
    platform::Decimal osnovica;     // no position, a rate
    platform::Decimal iznpor;
    platform::Decimal porStopa;     // of the last item read
    QString idPorosl;               // of the last item read
    int knjfaktpoz = 0;             // of the last item read
    QString kupac;                  // 240 characters
    QString nidVal;
    QString kidVal;
    QDate periodOd;
    QDate periodDo;

    // The values in the order of IssuedInvoicesBook::columns().
    QList<platform::Value> values() const;
};

} // namespace interchange
