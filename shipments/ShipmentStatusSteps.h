#pragma once
// The status steps of every shipment form set: a status set by hand and the move to
// "020" once a list's print form was printed (StatusAfterPrint). Each moves only
// logstatcode of the rows that move, by a one-field write that never forces over a
// newer stored row; the other pending edits of those rows stay pending. A refused
// write changes nothing and is told to the clerk in one message.

#include "shipments/StatusAfterPrint.h"

#include <QStringList>

namespace platform {
class Cursor;
}
namespace framework {
class MessageSink;
}

namespace shipments {

class ShipmentStatusSteps {
public:
    struct Outcome {
        int moved = 0;
        QStringList refused;    // "mark: reason" of every row not written
        bool ok() const { return refused.isEmpty(); }
    };

    // Stores the status in the current row of the cursor (zbpos_z or pojpos_z). With
    // no current row nothing changes.
    static Outcome setStatus(platform::Cursor& rows, const QString& status, framework::MessageSink* sink = nullptr);
    // The move after printing: the current header row and the single shipments that
    // the table's row names (all of the header's by the link, or the current one);
    // the pointers stay where they were.
    static Outcome afterPrinted(const StatusAfterPrint& move, platform::Cursor& header, platform::Cursor& items,
                                framework::MessageSink* sink = nullptr);

    static inline const QString StatusField = QStringLiteral("logstatcode");
};

} // namespace shipments
