/*
 * Opens a header and an item cursor once, then for each document appends the rows, links the items
 * to the header and commits both cursors in one transaction. open() has to succeed before a
 * document is committed, because it sets the cursor pointers, which belong to the session.
 */
#include "bench/support/EngineCommit.h"

#include "bench/support/BenchLog.h"
#include "bench/support/BenchTables.h"

namespace bench {

bool EngineCommit::open()
{
    if (!s_.use(headerTable_, headerTable_) || !s_.use(itemTable_, itemTable_))
        return BenchLog::failed("use", s_.lastError());
    hdr_ = s_.cursor(headerTable_);
    items_ = s_.cursor(itemTable_);
    return hdr_->setBufferMode(5) && items_->setBufferMode(5);
}

bool EngineCommit::operator()(int doc, const platform::Decimal& total)
{
    QList<BenchDocument::Fields> items;
    for (int i = 0; i < BenchDocument::Items; ++i)
        items << BenchDocument::itemValues(QString(), i);
    return commit(BenchDocument::headerValues(doc, total), items);
}

bool EngineCommit::commit(const BenchDocument::Fields& header, const QList<BenchDocument::Fields>& items)
{
    if (!hdr_->append() || !set(*hdr_, header))
        return BenchLog::failed("header", hdr_->lastError());
    // The key is read from the appended header before the commit, because the items need it as
    // their link.
    const QString parent = hdr_->value(u"uq_id").text();
    // The link is set after the item's own fields, so it replaces the empty id_parent that
    // itemValues was given.
    for (const BenchDocument::Fields& item : items)
        if (!items_->append() || !set(*items_, item) || !items_->setValue(link_, parent))
            return BenchLog::failed("item", items_->lastError());
    if (!s_.begin())
        return BenchLog::failed("begin", s_.lastError());
    if (!hdr_->commit() || !items_->commit()) {
        // The error is copied before the rollback. The items commit only if the header did, so a
        // clean header means the items failed.
        platform::EngineError e = hdr_->lastError().ok() ? items_->lastError() : hdr_->lastError();
        s_.rollback();
        return BenchLog::failed("commit", e);
    }
    if (!s_.commitTransaction())
        return BenchLog::failed("commit transaction", s_.lastError());
    return true;
}

bool EngineCommit::set(platform::Cursor& c, const BenchDocument::Fields& fields)
{
    for (const auto& f : fields)
        if (!c.setValue(f.name, f.value))
            return false;
    return true;
}

} // namespace bench
