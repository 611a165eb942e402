#pragma once
// An invoice as the accounting files see it: header values, its lines in stored
// order, its customer (none when the partner key names no partner) and the rate of
// its currency on the newest "HNB" list.

#include "interchange/posting/CustomerRecord.h"
#include "interchange/posting/InvoiceLine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace interchange {

struct InvoiceRecord {
    QString docTypeId;      // the kind as the export list offered it; empty: `kind`
    QString uqId;
    QString kind;           // item_id
    QString oznDok;         // as stored
    QDate datumDok;
    QDate datumDvo;
    QDate datumVal;
    int rokPlac = 0;        // payment term in days
    QString nidVal;
    QString cidVal;
    QString idKupca;
    QString pozicija;       // as stored
    QString costcenterId;
    // Middle rate per unit of the currency on the newest "HNB" list dated on or
    // before datumDok; none when there is no such list or it lacks the currency.
    std::optional<platform::Decimal> hnbRate;
    std::optional<CustomerRecord> customer;
    QList<InvoiceLine> lines;

    bool isKuna() const;
    // The document rate: 1 for kuna and for a currency without an "HNB" rate.
    platform::Decimal rate() const;
    // Whether the kuna values of a foreign-currency invoice lack their rate.
    bool lacksRate() const { return !isKuna() && !hnbRate; }
};

} // namespace interchange
