/*
 * Fills the tariff matrices of the demo contract items from a fixed list. For each item, the
 * builder creates the rows in ugo_val, ugo_row and ugo_col, then filters narrow the cursors to
 * that item so its services, rules and amounts can be set. Each item is committed in its own
 * transaction, so items finished before a failure stay in the database.
 */
#include "app/demo/DemoContracts.h"

#include "masterdata/TariffMatrixBuilder.h"
#include "platform/db/DataSession.h"

namespace {

struct DemoRow {
    const char* name;
    const char* rule;
    const char* formula;
    // Must be valid decimal text, because apply dereferences the parse result directly.
    const char* amount01;
};

struct DemoItem {
    const char* uqId;
    const char* service;    // priced in zone 01
    const char* zoneRule;
    QList<DemoRow> rows;
};

const QList<DemoItem>& items()
{
    static const QList<DemoItem> list{
        {"DEMOUS0001", "PRIJEVOZ", "#DRZ# = '040'",
         {{"do 100 kg", "#KG# <= 100", "#IZNOS#", "55"},
          {"do 1000 kg", "#KG# <= 1000", "#IZNOS# * #KG# / 100", "48"}}},
        {"DEMOUS0002", "CARINJENJE", ".T.", {{"paušal", ".T.", "#IZNOS#", "40"}}},
    };
    return list;
}

const char* const Tables[] = {"ugo_sta", "ugo_val", "ugo_row", "ugo_col"};

} // namespace

namespace {

// Shows only the rows of the cursor whose id_parent is the given key.
void childrenOf(platform::Cursor& c, const QString& parent)
{
    // The key is captured by value, so the filter stays usable after the argument is gone.
    c.setFilter({[parent](const platform::RowView& r) { return r.value(u"id_parent").text() == parent; }, {}, {}});
    c.goTop();
}

// The first cursor holding an error wins, in the order given; otherwise the builder's error e is
// used.
QString firstError(std::initializer_list<const platform::Cursor*> cursors, const platform::EngineError& e)
{
    for (const platform::Cursor* c : cursors)
        if (!c->lastError().ok())
            return c->lastError().message;
    return e.message;
}

} // namespace

int DemoContracts::apply(platform::Database& db, QString* error)
{
    using platform::Cursor;
    platform::DataSession s(db);
    for (const char* t : Tables) {
        if (!s.use(QString::fromLatin1(t), QString::fromLatin1(t))) {
            if (error)
                *error = s.lastError().message;
            return -1;
        }
        s.cursor(QString::fromLatin1(t))->setBufferMode(5);
    }
    Cursor& sta = *s.cursor(u"ugo_sta");
    Cursor& val = *s.cursor(u"ugo_val");
    Cursor& row = *s.cursor(u"ugo_row");
    Cursor& col = *s.cursor(u"ugo_col");
    int added = 0;
    for (const DemoItem& item : items()) {
        const QString id = QString::fromLatin1(item.uqId);
        if (!sta.seek(platform::Value(id), QStringLiteral("uq_id")) || val.seek(platform::Value(id), QStringLiteral("id_parent")))
            continue;   // no such item, or it has its matrix
        platform::EngineError e;
        bool ok = masterdata::TariffMatrixBuilder::build(val, row, col, id, &e);
        if (ok) {
            childrenOf(col, id);   // zone 01 first
            ok = col.setValue(u"sifra", QString::fromLatin1(item.service)) &&
                 col.setValue(u"sel_rules", QString::fromUtf8(item.zoneRule));
            childrenOf(val, id);
            for (const DemoRow& r : item.rows) {
                // Each tariff row has its own rule row, found by the tariff row's uq_id, so this
                // filter must be set again after every skip of val. For DEMOUS0001 the first pass
                // writes 55 and the second 48.
                childrenOf(row, val.value(u"uq_id").text());
                ok = ok && val.setValue(u"row_name", QString::fromUtf8(r.name)) &&
                     val.setValue(u"iznos01", *platform::Decimal::parse(QString::fromLatin1(r.amount01))) &&
                     row.setValue(u"row_name", QString::fromUtf8(r.name)) &&
                     row.setValue(u"sel_rules", QString::fromUtf8(r.rule)) &&
                     row.setValue(u"calc_formula", QString::fromUtf8(r.formula));
                val.skip();
            }
            // The next item must start from unfiltered cursors.
            for (Cursor* c : {&val, &row, &col})
                c->clearFilter();
        }
        // Counted before the commit, while the rows are still pending.
        const int rows = int(val.pendingCount() + row.pendingCount() + col.pendingCount());
        ok = ok && s.begin();
        ok = ok && val.commit() && row.commit() && col.commit() && s.commitTransaction();
        if (!ok) {
            if (error)
                *error = QStringLiteral("Demo ugovor %1: %2").arg(id, firstError({&val, &row, &col}, e));
            // A failure in the builder or in setting a field comes before begin, when there is no
            // transaction to roll back.
            if (s.inTransaction())
                s.rollback();
            return -1;
        }
        added += rows;
    }
    return added;
}
