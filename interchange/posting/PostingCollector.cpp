/*
 * Stores records while their values are checked, so one refused value still lets the later ones be
 * reported; finish() then empties the list.
 */
#include "interchange/posting/PostingCollector.h"

#include "framework/procs/TextUtil.h"

namespace interchange {

void PostingCollector::append(const InvoiceRecord& inv, const PostingRecordText& record, QChar lvId)
{
    record.report(inv, problems_);
    const QString docType = inv.docTypeId.isEmpty() ? framework::TextUtil::trimBlanks(inv.kind) : inv.docTypeId;
    out_.records.append(PacketRecord{docType, inv.uqId, inv.oznDok, inv.datumDok, record.text(), lvId});
}

PostingOutput PostingCollector::finish()
{
    if (!problems_.isEmpty()) {
        out_.records.clear();
        out_.error = problems_.message();
    }
    // The move leaves out_ spent: call finish() once, after the last append().
    return std::move(out_);
}

} // namespace interchange
