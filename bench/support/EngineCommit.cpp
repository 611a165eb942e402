#include "bench/support/EngineCommit.h"

#include "bench/support/BenchLog.h"
#include "bench/support/BenchTables.h"

namespace bench {

bool EngineCommit::open()
{
    if (!s_.use(BenchTables::HeaderTable, BenchTables::HeaderTable) ||
        !s_.use(BenchTables::ItemTable, BenchTables::ItemTable))
        return BenchLog::failed("use", s_.lastError());
    hdr_ = s_.cursor(BenchTables::HeaderTable);
    items_ = s_.cursor(BenchTables::ItemTable);
    return hdr_->setBufferMode(5) && items_->setBufferMode(5);
}

bool EngineCommit::operator()(int doc, const platform::Decimal& total)
{
    if (!hdr_->append() || !set(*hdr_, BenchDocument::headerValues(doc, total)))
        return BenchLog::failed("header", hdr_->lastError());
    const QString parent = hdr_->value(u"uq_id").text();
    for (int i = 0; i < BenchDocument::Items; ++i)
        if (!items_->append() || !set(*items_, BenchDocument::itemValues(parent, i)))
            return BenchLog::failed("item", items_->lastError());
    if (!s_.begin())
        return BenchLog::failed("begin", s_.lastError());
    if (!hdr_->commit() || !items_->commit()) {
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
