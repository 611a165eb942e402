#pragma once
// The SAP R/3 posting file: for every invoice a "D" record of 255 characters (the
// customer's receivable) and a "P" record of 230 characters per line. A line's
// account is the "IZNBP" slot of its service's scheme.

#include "interchange/posting/InvoiceRecord.h"
#include "interchange/posting/PostingOutput.h"
#include "interchange/posting/PostingSlots.h"

#include <QList>

namespace interchange {

class PostingProblems;
class PostingRecordText;

class SapR3File {
public:
    explicit SapR3File(PostingSlots slots);

    static QString formatId();

    // The records of the invoices in the order given; kinds that are no invoice of
    // the export give none. Refused, with no records, when a value cannot stand in
    // the file. Without an "HNB" rate the kuna fields stay blank.
    PostingOutput build(const QList<InvoiceRecord>& invoices) const;

private:
    void writeD(const InvoiceRecord& invoice, PostingRecordText& rec, PostingProblems& problems) const;
    void writeP(const InvoiceRecord& invoice, const InvoiceLine& line, PostingRecordText& rec,
                PostingProblems& problems) const;

    PostingSlots slots_;
};

} // namespace interchange
