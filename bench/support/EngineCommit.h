#pragma once
// A document committed through the engine: the cursors stay open between
// documents, as on a screen.

#include "bench/support/BenchDocument.h"
#include "platform/db/DataSession.h"

namespace bench {

class EngineCommit {
public:
    explicit EngineCommit(platform::Database& db) : s_(db) {}
    bool open();
    bool operator()(int doc, const platform::Decimal& total);

private:
    static bool set(platform::Cursor& c, const BenchDocument::Fields& fields);
    platform::DataSession s_;
    platform::Cursor* hdr_ = nullptr;
    platform::Cursor* items_ = nullptr;
};

} // namespace bench
