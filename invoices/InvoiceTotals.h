#pragma once
// The running totals of an invoice header: moved by the amounts of each item saved,
// deleted or taken over, never summed from the items again. The amount to pay is
// the total less the advance paid.

#include "invoices/ItemAmounts.h"
#include "platform/db/Record.h"

#include <optional>

namespace invoices {

class InvoiceTotals {
public:
    platform::Decimal uk_iznbp;
    platform::Decimal uk_iznpor;
    platform::Decimal uk_iznfak;
    platform::Decimal uk_iznupl;
    platform::Decimal uk_iznpla;

    // One item row as a save or a delete writes it: its amounts as stored (none for a
    // row never stored) and as they are now (none for a row deleted).
    struct PendingItem {
        std::optional<ItemAmounts> stored;
        std::optional<ItemAmounts> now;
    };

    // The totals of a header row (`uk_` fields; a missing or empty one is 0).
    static InvoiceTotals of(const platform::Record& header);

    // Moves the totals by the item's difference: a new row adds its amounts, a
    // changed one its new less its stored amounts, a deleted one takes its stored
    // amounts off; then the amount to pay follows.
    void move(const PendingItem& item);
    void add(const ItemAmounts& item) { move({std::nullopt, item}); }
    // The advance paid, and with it the amount to pay.
    void setAdvance(const platform::Decimal& paid);

    // The `uk_` fields with their values.
    platform::Record record() const;

    friend bool operator==(const InvoiceTotals& a, const InvoiceTotals& b) = default;
};

} // namespace invoices
