#pragma once
// Gathers the records of an accounting export and the problems of their values;
// the output holds the records only when no value was refused.

#include "interchange/posting/InvoiceRecord.h"
#include "interchange/posting/PostingOutput.h"
#include "interchange/posting/PostingProblems.h"
#include "interchange/posting/PostingRecordText.h"

namespace interchange {

class PostingCollector {
public:
    explicit PostingCollector(qsizetype expectedRecords = 0) { out_.records.reserve(expectedRecords); }

    PostingProblems& problems() { return problems_; }
    // The record of the invoice, after its values were checked.
    void append(const InvoiceRecord& invoice, const PostingRecordText& record, QChar lvId);
    PostingOutput finish();

private:
    PostingOutput out_;
    PostingProblems problems_;
};

} // namespace interchange
