#pragma once
// The arrivals book: one line per consolidated or single shipment header received
// in a period, with the counts of its single shipments by delivery term and by the
// prefix of their foreign forwarder.

#include "interchange/registers/ArrivalsRow.h"
#include "interchange/registers/ShipmentHeaderRow.h"
#include "interchange/registers/SingleShipmentRow.h"
#include "platform/db/Catalog.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace interchange {

class ArrivalsBook {
public:
    // The register's columns, the same before a run and after one.
    static QList<platform::FieldDef> columns();
    // The header kinds the book lists and the direction it takes.
    static QStringList kinds();
    static QString direction();
    // Whether the header belongs in the book of the period (both days included).
    static bool takes(const ShipmentHeaderRow& header, const QDate& from, const QDate& to);

    // The book's lines, ordered by date, position and key. Each header's single
    // shipments are those whose arrival link names it; the note is the last one's.
    static QList<ArrivalsRow> build(const QList<ShipmentHeaderRow>& headers, const QList<SingleShipmentRow>& singles,
                                    const QDate& from, const QDate& to);

    // The position after its second "-" (the whole one with fewer), in 10 characters.
    static QString position(const QString& pozicija);
    // Truck "/" trailer, trimmed, in 21 characters.
    static QString registration(const QString& truck, const QString& trailer);
};

} // namespace interchange
