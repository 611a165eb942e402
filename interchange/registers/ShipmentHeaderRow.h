#pragma once
// A shipment header as the arrivals book reads it.

#include "platform/value/Decimal.h"

#include <QDate>
#include <QString>

namespace interchange {

struct ShipmentHeaderRow {
    QString uqId;
    QString itemId;             // "ZBPOS", "POJPOS", "AWBPOS"
    QString operId;             // "ULAZ" received, "IZLAZ" dispatched
    QDate datumIzrade;
    QString pozicija;
    QString inospedId;          // foreign forwarder (partner key)
    QString inospedTx;          // its NAD text
    QString voziloRegbr;
    QString voziloRegbrPrik;
    QString ciPrKontbr;
    platform::Decimal pristigloBrutto;
    platform::Decimal sklbrutto;
    platform::Decimal pristigloKoleta;
    platform::Decimal pristigloPosiljki;
};

} // namespace interchange
