#pragma once
// The ORBIKAS posting packet: for every invoice a header record of 61 fields and
// one posting record of 36 fields per slot its lines post on. Versions 1.0 and 1.1
// differ only in a line's scheme: its own, or its service's.

#include "interchange/posting/InvoiceRecord.h"
#include "interchange/posting/PostingGroup.h"
#include "interchange/posting/PostingOutput.h"
#include "interchange/posting/PostingSlots.h"

#include <QDate>
#include <QList>

namespace interchange {

class PostingRecordText;
struct OrbikasInvoiceTexts;

class OrbikasPacket {
public:
    enum class Version { V1_0, V1_1 };

    OrbikasPacket(Version version, PostingSlots slots, QDate today);

    static QString formatId(Version version);

    // The records of the invoices in the order given; kinds without a transfer
    // scheme give none. Refused, with no records, when a foreign-currency invoice
    // has no "HNB" rate or a value cannot stand in the file.
    PostingOutput build(const QList<InvoiceRecord>& invoices) const;

    // The posting groups of an invoice, in the order in which each first occurs over
    // the lines in stored order and their slots in view order.
    QList<PostingGroup> groups(const InvoiceRecord& invoice) const;

private:
    void writeHeader(const InvoiceRecord& invoice, const OrbikasInvoiceTexts& t, PostingRecordText& rec) const;
    void writePosting(const OrbikasInvoiceTexts& t, int number, const PostingGroup& group,
                      PostingRecordText& rec) const;

    Version version_;
    PostingSlots slots_;
    QString today_;
};

} // namespace interchange
