#pragma once
// Brings a consolidated header up to date with the single shipments written under
// it, inside the transaction that writes them: its running totals move by each
// row's change against the row's stored values (ConsolidatedTotals) and its count
// is the header's other stored single shipments, read afresh, plus those saved.
// The header's buffer is set; the caller writes it with the rows. Any other
// workstation's save or delete under the header writes the header too, so the
// header's row version guards the count.

#include "shipments/ConsolidatedTotals.h"

#include "platform/db/EngineError.h"

#include <QList>
#include <optional>

namespace platform {
class Cursor;
}

namespace shipments {

class ConsolidatedHeaderUpdate {
public:
    static inline const QString StoredAlias = QStringLiteral("pojpos_stored");

    struct Move {
        QString id;                                        // uq_id of the single shipment
        std::optional<ConsolidatedTotals::Item> stored;    // as stored under this header; none when new
        ConsolidatedTotals::Item now;
        ConsolidatedTotals::Change change = ConsolidatedTotals::Change::Save;
    };

    // The rows of the items cursor with pending changes whose link names the header,
    // as saves; the cursor stays on its row.
    static QList<Move> pendingSaves(platform::Cursor& items, const QString& headerId, const QString& link);
    // The current row of the items cursor as a delete; none for a row not stored
    // under the header.
    static std::optional<Move> deleteOf(const platform::Cursor& items, const QString& headerId, const QString& link);

    // Sets the totals and the count of the header's current row. False, with the
    // engine's reason, when the stored single shipments cannot be read.
    static bool apply(platform::Cursor& header, const QString& link, const QList<Move>& moves,
                      platform::EngineError* error);
};

} // namespace shipments
