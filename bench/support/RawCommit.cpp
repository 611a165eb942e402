/*
 * Writes a header row and its item rows over a borrowed connection, without a cursor. The
 * constructor fetches the table definitions and INSERT texts once, so that a call has just values
 * to bind. Each call runs one transaction in which the items carry the key the header insert
 * handed back.
 */
#include "bench/support/RawCommit.h"

#include "bench/support/BenchLog.h"
#include "bench/support/BenchTables.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/internal/TableSql.h"

#include <QSqlQuery>
#include <cstdio>

using platform::EngineError;
using platform::TableSql;
using platform::Value;

namespace bench {

// The texts are built from the definitions, so hdrDef_ and itemDef_ must stay declared before them
// in the class.
RawCommit::RawCommit(platform::Database& db)
    : db_(db), hdrDef_(db.table(BenchTables::HeaderTable)), itemDef_(db.table(BenchTables::ItemTable)),
      hdrInsert_(TableSql(hdrDef_, db.isPostgres()).insert()), itemInsert_(TableSql(itemDef_, db.isPostgres()).insert())
{
}

bool RawCommit::operator()(int doc, const platform::Decimal& total)
{
    platform::SqlConnection* c = db_.borrow();
    if (!c) {
        std::fprintf(stderr, "raw: no connection for a transaction\n");
        return false;
    }
    EngineError e;
    bool ok = c->begin(&e);
    QString parent;
    ok = ok && insert(*c, *hdrDef_, hdrInsert_, BenchDocument::headerValues(doc, total), &parent, &e);
    for (int i = 0; ok && i < BenchDocument::Items; ++i)
        ok = insert(*c, *itemDef_, itemInsert_, BenchDocument::itemValues(parent, i), nullptr, &e);
    ok = ok && c->commit(&e);
    // The rollback reports into an error of its own, so that `e` still holds the first cause for
    // the message below.
    if (!ok && c->inTransaction()) {
        EngineError ignored;
        c->rollback(&ignored);
    }
    db_.giveBack(c);
    return ok || BenchLog::failed("raw insert", e);
}

bool RawCommit::insert(platform::SqlConnection& c, const platform::TableDef& def, const QString& text,
                       const BenchDocument::Fields& fields, QString* key, EngineError* e)
{
    QVariantList params;
    for (const auto& f : def.fields) {
        Value v = f.literalDefault();
        // A later source wins: the field's default, then a new id for uq_id, then the value given
        // by the caller. The key is read after all three, so it is the one stored.
        if (f.name == u"uq_id")
            v = db_.newId(c);
        for (const auto& given : fields)
            if (given.name == f.name)
                v = given.value;
        if (key && f.name == u"uq_id")
            *key = v.text();
        params << platform::FieldCodec::toSql(f, v);
    }
    QSqlQuery* q = c.run(text, params, e);
    if (!q)
        return false;
    // The statement has to return a row whose first column is above zero to count as inserted.
    const bool ok = q->next() && q->value(0).toLongLong() > 0;
    q->finish();
    return ok;
}

} // namespace bench
