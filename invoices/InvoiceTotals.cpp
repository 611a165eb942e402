/*
 * Keeps the header sums in step with the items by adding differences. of() reads the sums, move()
 * and setAdvance() change them, and record() hands them back for writing.
 */
#include "invoices/InvoiceTotals.h"

namespace invoices {

using platform::Decimal;
using platform::Record;

InvoiceTotals InvoiceTotals::of(const Record& header)
{
    InvoiceTotals t;
    t.uk_iznbp = header.get(u"uk_iznbp").number();
    t.uk_iznpor = header.get(u"uk_iznpor").number();
    t.uk_iznfak = header.get(u"uk_iznfak").number();
    t.uk_iznupl = header.get(u"uk_iznupl").number();
    t.uk_iznpla = header.get(u"uk_iznpla").number();
    return t;
}

void InvoiceTotals::move(const PendingItem& item)
{
    // An absent side counts as zero: stored 100 and now 80 moves the total by -20, a new item of
    // 80 by +80. The same change must not be moved twice.
    const ItemAmounts d = item.now.value_or(ItemAmounts()) - item.stored.value_or(ItemAmounts());
    uk_iznfak += d.iznos;
    uk_iznpor += d.iznpor;
    uk_iznbp += d.iznbp;
    uk_iznpla = uk_iznfak - uk_iznupl;
}

void InvoiceTotals::setAdvance(const Decimal& paid)
{
    uk_iznupl = paid;
    uk_iznpla = uk_iznfak - uk_iznupl;
}

Record InvoiceTotals::record() const
{
    Record r;
    r.add(QStringLiteral("uk_iznbp"), uk_iznbp);
    r.add(QStringLiteral("uk_iznpor"), uk_iznpor);
    r.add(QStringLiteral("uk_iznfak"), uk_iznfak);
    r.add(QStringLiteral("uk_iznupl"), uk_iznupl);
    r.add(QStringLiteral("uk_iznpla"), uk_iznpla);
    return r;
}

} // namespace invoices
