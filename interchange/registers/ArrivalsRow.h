#pragma once
// One line of the arrivals book: a shipment header with its arrival figures and the
// counts of its single shipments.

#include "platform/value/Decimal.h"
#include "platform/value/Value.h"

#include <QDate>
#include <QList>
#include <QString>

namespace interchange {

struct ArrivalsRow {
    QString uqId;
    QDate datumIzrade;
    QString pozicija;        // 10 characters
    QString inospedId;
    QString posiljatelj;     // 240 characters
    QString napomena;        // 240 characters; empty without a single shipment
    QString registracija;    // 21 characters
    QString ciPrKontbr;
    platform::Decimal pristigloBrutto;
    platform::Decimal sklbrutto;
    platform::Decimal pristigloKoleta;
    platform::Decimal pristigloPosiljki;
    int zuq = 0;
    int exw = 0;
    int daf = 0;
    int ddu = 0;
    int avio = 0;

    // The values in the order of ArrivalsBook::columns().
    QList<platform::Value> values() const;
};

} // namespace interchange
