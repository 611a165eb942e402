#pragma once
// A document as prepared inserts (the engine's INSERT text) in one transaction on
// the connection the engine's transactions borrow (the pool hands back the last one
// given back, so both run on one server connection); keys from the engine's key
// source, values in stored form.

#include "bench/support/BenchDocument.h"
#include "platform/db/Database.h"
#include "platform/db/internal/SqlConnection.h"

#include <memory>

namespace bench {

class RawCommit {
public:
    explicit RawCommit(platform::Database& db);
    bool operator()(int doc, const platform::Decimal& total);

private:
    bool insert(platform::SqlConnection& c, const platform::TableDef& def, const QString& text,
                const BenchDocument::Fields& fields, QString* key, platform::EngineError* e);
    platform::Database& db_;
    std::shared_ptr<const platform::TableDef> hdrDef_, itemDef_;
    QString hdrInsert_, itemInsert_;
};

} // namespace bench
