#pragma once
// A document committed through the engine: the cursors stay open between
// documents, as on a screen. By default the benchmark's document tables; another
// pair of a header and its items (the link field, id_parent unless named, holding
// the header's uq_id) commits the rows it is given.

#include "bench/support/BenchDocument.h"
#include "bench/support/BenchTables.h"
#include "platform/db/DataSession.h"

namespace bench {

class EngineCommit {
public:
    explicit EngineCommit(platform::Database& db, QString headerTable = BenchTables::HeaderTable,
                          QString itemTable = BenchTables::ItemTable, QString link = QStringLiteral("id_parent"))
        : s_(db), headerTable_(std::move(headerTable)), itemTable_(std::move(itemTable)), link_(std::move(link))
    {
    }
    bool open();
    bool operator()(int doc, const platform::Decimal& total);
    bool commit(const BenchDocument::Fields& header, const QList<BenchDocument::Fields>& items);

private:
    static bool set(platform::Cursor& c, const BenchDocument::Fields& fields);
    platform::DataSession s_;
    platform::Cursor* hdr_ = nullptr;
    platform::Cursor* items_ = nullptr;
    QString headerTable_;
    QString itemTable_;
    QString link_;
};

} // namespace bench
