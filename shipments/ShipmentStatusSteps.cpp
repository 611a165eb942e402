/*
 * Writes a new status into shipment rows, either one chosen for the current row or the printed
 * status after a print. Each write adds to one outcome, as a moved row or as a refusal with the
 * row's mark and the cursor's error. The refusals are shown together in a single message at the
 * end, and the outcome goes back to the caller.
 */
#include "shipments/ShipmentStatusSteps.h"

#include "shipments/ConsolidatedTotals.h"
#include "shipments/ShipmentCodes.h"

#include "framework/messages/MessageSink.h"
#include "platform/db/Cursor.h"

namespace shipments {

using platform::Cursor;

namespace {

// The mark a clerk knows the row by.
QString markOf(const Cursor& c)
{
    // The first of these fields that exists and is not blank names the row; a row with none of
    // them is named by its table.
    for (const char* f : {"id_pojpos", "zbirpos_id", "pozicija"}) {
        if (c.def().fieldIndex(QString::fromLatin1(f)) < 0)
            continue;
        const QString m = c.value(QString::fromLatin1(f)).text().trimmed();
        if (!m.isEmpty())
            return m;
    }
    return c.tableName().toUpper();
}

// A refused write is only noted, so the rows after it still get their turn.
void write(Cursor& c, const QString& status, ShipmentStatusSteps::Outcome& out)
{
    if (c.writeField(ShipmentStatusSteps::StatusField, status))
        ++out.moved;
    else
        out.refused << QStringLiteral("%1: %2").arg(markOf(c), c.lastError().message);
}

void tell(const ShipmentStatusSteps::Outcome& out, framework::MessageSink* sink)
{
    if (out.ok())
        return;
    framework::MessageSink::orCurrent(sink)->messageBox(
        QStringLiteral("Status nije spremljen:\n") + out.refused.join(u'\n'), framework::MessageSink::IconExclamation);
}

// Record number 0 counts as no row, but a negative one passes; the walk over the items leaves
// negative ones out itself.
bool hasRow(Cursor& c)
{
    return !c.eof() && !c.bof() && c.recno() != 0;
}

} // namespace

ShipmentStatusSteps::Outcome ShipmentStatusSteps::setStatus(Cursor& rows, const QString& status,
                                                            framework::MessageSink* sink)
{
    Outcome out;
    // Without a current row the outcome is empty and no message appears.
    if (!hasRow(rows))
        return out;
    write(rows, status, out);
    tell(out, sink);
    return out;
}

ShipmentStatusSteps::Outcome ShipmentStatusSteps::afterPrinted(const StatusAfterPrint& move, Cursor& header,
                                                               Cursor& items, framework::MessageSink* sink)
{
    Outcome out;
    const QString printed = StatusAfterPrint::Printed;
    // The header's move and the items' moves are decided apart: a header that stays as it is does
    // not hold back its items.
    if (hasRow(header) && move.headerMoves(header.value(StatusField).text()))
        write(header, printed, out);

    if (move.items == StatusAfterPrint::ItemsMove::Current) {
        // In this mode at most one item is written, the current one, and the header link is not
        // looked at.
        if (hasRow(items) && StatusAfterPrint::itemMoves(items.value(StatusField).text()))
            write(items, printed, out);
    } else if (hasRow(header)) {
        // The same shipment can hang on one header as received and on another as dispatched, so
        // the link field must follow the direction of the print.
        const QString link = ConsolidatedTotals::linkField(move.items == StatusAfterPrint::ItemsMove::ByReceivedLink
                                                               ? ShipmentCodes::Received
                                                               : ShipmentCodes::Dispatched);
        const QString id = header.value(u"uq_id").text().trimmed();
        // The walk below moves the items cursor, so its place is kept for the return.
        const qint64 here = items.recno();
        for (bool more = items.goTop(); more && !items.eof(); more = items.skip()) {
            // Passes over rows of other headers. Both ids are trimmed, so padding does not part a
            // shipment from its header.
            if (items.recno() < 0 || items.value(link).text().trimmed() != id)
                continue;
            // Asked for each row by its own status, so items of one header may partly move and
            // partly stay.
            if (StatusAfterPrint::itemMoves(items.value(StatusField).text()))
                write(items, printed, out);
        }
        // Record number 0 is no place to go back to, so the cursor then ends on the first row.
        if (here != 0)
            items.goRecord(here);
        else
            items.goTop();
    }
    // Told only once the cursor is back in place; three refused rows give one message with three
    // lines.
    tell(out, sink);
    return out;
}

} // namespace shipments
