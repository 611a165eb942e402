// The table engine on PostgreSQL over a generated table of a million rows, loaded
// through the engine:
//   - opening an ordered cursor and reading its first 40 rows, against the page query
//     the engine itself uses, run through the same connection;
//   - the same opening against a QSqlQueryModel over the whole table in the same order
//     showing its first 40 rows;
//   - the commit of a document (a header and 50 items) against plain prepared inserts
//     of the same rows in one transaction.
// Runs on the server that libpq's environment names, in a schema of its own that is
// dropped at the end. Timings are medians of alternating repetitions; the ratios are
// printed at the end.

#include "platform/DataSession.h"
#include "platform/Database.h"
#include "platform/FieldCodec.h"
#include "platform/SqlConnection.h"
#include "platform/TableSql.h"
#include "tests/support/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int BigRows = 1'000'000;
constexpr int LoadBatch = 10'000;
constexpr int PageRows = 40;
constexpr int Items = 50;
constexpr int AllRowsLimit = 2'000'000;

const QString BigTable = QStringLiteral("bench_big");
const QString HeaderTable = QStringLiteral("bench_hdr");
const QString ItemTable = QStringLiteral("bench_stavka");
const QString OrderTag = QStringLiteral("broj");

QString rowTableJson(const QString& name)
{
    return QStringLiteral(R"J({
  "name": "%1",
  "fields": [
    {"name": "uq_id", "type": "C", "width": 10, "default": "NEWID()"},
    {"name": "broj", "type": "C", "width": 10},
    {"name": "naziv", "type": "C", "width": 40},
    {"name": "iznos", "type": "N", "width": 12, "decimals": 2},
    {"name": "datum", "type": "D"},
    {"name": "valuta", "type": "C", "width": 3},
    {"name": "kolicina", "type": "I"},
    {"name": "aktivan", "type": "L", "default": ".T."},
    {"name": "vrijeme", "type": "T"}
  ],
  "tags": [{"name": "broj", "key": "broj"}, {"name": "uq_id", "key": "uq_id"}]
})J")
        .arg(name);
}

QStringList benchTables()
{
    return {rowTableJson(BigTable), QStringLiteral(R"J({
  "name": "bench_hdr",
  "fields": [
    {"name": "uq_id", "type": "C", "width": 10, "default": "NEWID()"},
    {"name": "broj", "type": "C", "width": 10},
    {"name": "naziv", "type": "C", "width": 40},
    {"name": "datum", "type": "D"},
    {"name": "iznos", "type": "N", "width": 12, "decimals": 2}
  ],
  "tags": [{"name": "broj", "key": "broj"}, {"name": "uq_id", "key": "uq_id"}]
})J"),
            QStringLiteral(R"J({
  "name": "bench_stavka",
  "fields": [
    {"name": "uq_id", "type": "C", "width": 10, "default": "NEWID()"},
    {"name": "id_parent", "type": "C", "width": 10},
    {"name": "rbr", "type": "N", "width": 4},
    {"name": "opis", "type": "C", "width": 30},
    {"name": "kolicina", "type": "N", "width": 10, "decimals": 3},
    {"name": "iznos", "type": "N", "width": 12, "decimals": 2}
  ],
  "tags": [{"name": "parent", "key": "id_parent+STR(rbr,4)"}]
})J")};
}

bool failed(const char* what, const EngineError& e)
{
    std::fprintf(stderr, "%s: %s\n", what, e.message.toLocal8Bit().constData());
    return false;
}

int failedWith(int code, const char* what, const EngineError& e)
{
    failed(what, e);
    return code;
}

double secondsSince(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// Medians of a and b, timed in turns so that drift of the machine hits both alike.
// Each callable returns false on a fault.
template <class A, class B>
bool timeInTurns(int warmup, int reps, A&& a, B&& b, double* ma, double* mb)
{
    for (int i = 0; i < warmup; ++i)
        if (!a() || !b())
            return false;
    std::vector<double> ta, tb;
    for (int i = 0; i < reps; ++i) {
        auto t0 = Clock::now();
        if (!a())
            return false;
        ta.push_back(secondsSince(t0));
        t0 = Clock::now();
        if (!b())
            return false;
        tb.push_back(secondsSince(t0));
    }
    *ma = median(ta);
    *mb = median(tb);
    return true;
}

// A schema of its own on the server for the run, dropped at the end.
class BenchDb {
public:
    BenchDb()
    {
        cfg_ = ConnectionConfig::fromEnvironment(QDir::tempPath());
        if (!cfg_.isPostgres()) {
            std::fprintf(stderr, "no PostgreSQL server: set PGHOST/PGDATABASE (scripts/bench does)\n");
            return;
        }
        cfg_.pgSchema = QStringLiteral("bench_%1").arg(getpid());
        EngineError e;
        db_ = Database::open(cfg_, testsupport::catalogWith(benchTables()), &e);
        if (!db_)
            failed("database did not open", e);
    }
    ~BenchDb()
    {
        db_.reset();
        if (cfg_.isPostgres())
            Database::destroy(cfg_);
    }
    Database* db() const { return db_.get(); }

private:
    ConnectionConfig cfg_;
    std::unique_ptr<Database> db_;
};

// --- the fixture -------------------------------------------------------------

// Row i of a table of `rows` rows; broj runs in an order of its own (7919 is prime to
// every table size used here), so that the tag order differs from the record order.
bool fillRow(Cursor& c, int i, int rows)
{
    static const QString currencies[] = {QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("CHF")};
    const int n = int(qint64(i) * 7919 % rows);
    const QDate day = QDate(2024, 1, 1).addDays(i % 366);
    return c.setValue(u"broj", QStringLiteral("%1/24").arg(n, 7, 10, QLatin1Char('0'))) &&
           c.setValue(u"naziv", QStringLiteral("Partner %1 d.o.o. Zagreb").arg(i % 5000)) &&
           c.setValue(u"iznos", Decimal::fromScaled(qint64(i) * 37 % 10'000'000, 2)) &&
           c.setValue(u"datum", day) && c.setValue(u"valuta", currencies[i % 3]) &&
           c.setValue(u"kolicina", i % 1000) && c.setValue(u"aktivan", i % 7 != 0) &&
           c.setValue(u"vrijeme", QDateTime(day, QTime(i % 24, i % 60, i % 59)));
}

// Appends the rows through the engine and commits them in transactions of LoadBatch rows.
bool load(Database& db, const QString& table, int rows)
{
    DataSession s(db);
    if (!s.use(table, table))
        return failed("use", s.lastError());
    Cursor& c = *s.cursor(table);
    c.setBufferMode(5);
    for (int from = 0; from < rows; from += LoadBatch) {
        if (!s.begin())
            return failed("begin", s.lastError());
        for (int i = from; i < std::min(rows, from + LoadBatch); ++i)
            if (!c.append() || !fillRow(c, i, rows))
                return failed("append", c.lastError());
        if (!c.commit())
            return failed("commit", c.lastError());
        if (!s.commitTransaction())
            return failed("commit transaction", s.lastError());
    }
    return true;
}

// --- first page ----------------------------------------------------------------

// Opens the table, orders it by the tag and reads every field of its first PageRows
// rows; the values of "broj" go to `keys` when asked.
int engineFirstPage(Database& db, const QString& table, QStringList* keys = nullptr)
{
    DataSession s(db);
    if (!s.use(table, QStringLiteral("t")))
        return failedWith(-1, "use", s.lastError());
    Cursor& c = *s.cursor(u"t");
    if (!c.setOrder(OrderTag))
        return failedWith(-1, "setOrder", c.lastError());
    const int fields = int(c.def().fields.size());
    const int broj = c.def().fieldIndex(u"broj");
    int n = 0;
    for (bool more = c.goTop(); more && n < PageRows;) {
        for (int f = 0; f < fields; ++f)
            benchmark::DoNotOptimize(c.value(f));
        if (keys)
            *keys << c.value(broj).text().trimmed();
        if (++n < PageRows)
            more = c.skip();
    }
    return n;
}

// The engine's own SQL for the first page in the tag's order, run through the
// connection the engine reads with; reads every column of every row.
int rawFirstPage(SqlConnection& conn, const QString& text, int columns, int brojColumn, QStringList* keys = nullptr)
{
    EngineError e;
    QSqlQuery* q = conn.run(text, {PageRows}, &e);
    if (!q)
        return failedWith(-1, "raw page", e);
    int n = 0;
    while (q->next()) {
        for (int i = 0; i < columns; ++i)
            benchmark::DoNotOptimize(q->value(i));
        if (keys)
            *keys << q->value(brojColumn).toString();
        ++n;
    }
    q->finish();
    return n;
}

struct FirstPage {
    double engine = 0, raw = 0;
};

bool measureFirstPage(Database& db, FirstPage* out)
{
    auto def = db.table(BigTable);
    const QString text = TableSql(def, db.isPostgres()).page(def->tag(OrderTag)->fields, false, false, 0, false, false, QString());
    const int columns = int(def->fields.size()) + 2; // _rid, _ver, fields
    const int brojColumn = def->fieldIndex(u"broj") + 2;

    QStringList viaEngine, viaRaw;
    if (engineFirstPage(db, BigTable, &viaEngine) != PageRows ||
        rawFirstPage(db.shared(), text, columns, brojColumn, &viaRaw) != PageRows || viaEngine != viaRaw) {
        std::fprintf(stderr, "first page: the engine and the page query read different rows\n");
        return false;
    }
    return timeInTurns(
        20, 300, [&] { return engineFirstPage(db, BigTable) == PageRows; },
        [&] { return rawFirstPage(db.shared(), text, columns, brojColumn) == PageRows; }, &out->engine, &out->raw);
}

// --- QSqlQueryModel -------------------------------------------------------------------

// The whole table in the tag's order (the engine's page query with a limit above the
// row count) handed to a QSqlQueryModel, which shows its first PageRows rows. The
// driver reads the whole result when the query runs, so the time of exec() is kept
// apart in `execSeconds` as well.
int modelFirstPage(Database& db, const QString& text, std::vector<double>* execSeconds = nullptr)
{
    const auto t0 = Clock::now();
    QSqlQuery query(db.shared().db());
    query.prepare(text);
    query.addBindValue(AllRowsLimit);
    if (!query.exec()) {
        std::fprintf(stderr, "QSqlQueryModel query: %s\n", qPrintable(query.lastError().text()));
        return -1;
    }
    if (execSeconds)
        execSeconds->push_back(secondsSince(t0));
    QSqlQueryModel model;
    model.setQuery(std::move(query));
    const int rows = std::min(PageRows, model.rowCount());
    const int columns = model.columnCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(model.data(model.index(r, c)));
    return rows;
}

struct ModelPage {
    double engine = 0, model = 0, exec = 0;
};

bool measureModel(Database& db, ModelPage* out)
{
    auto def = db.table(BigTable);
    const QString text = TableSql(def, db.isPostgres()).page(def->tag(OrderTag)->fields, false, false, 0, false, false, QString());
    std::vector<double> exec;
    const bool ok = timeInTurns(
        1, 5, [&] { return engineFirstPage(db, BigTable) == PageRows; },
        [&] { return modelFirstPage(db, text, &exec) == PageRows; }, &out->engine, &out->model);
    if (!exec.empty())
        exec.erase(exec.begin()); // the warm-up
    out->exec = median(exec);
    return ok;
}

// --- commit of a document ------------------------------------------------------------

struct Field {
    QString name;
    Value value;
};
using Fields = QList<Field>;

Fields headerValues(int doc, const Decimal& total)
{
    return {{QStringLiteral("broj"), QStringLiteral("D%1").arg(doc, 7, 10, QLatin1Char('0'))},
            {QStringLiteral("naziv"), QStringLiteral("Otpremnica %1").arg(doc)},
            {QStringLiteral("datum"), QDate(2024, 6, 1).addDays(doc % 200)},
            {QStringLiteral("iznos"), total}};
}

Fields itemValues(const QString& parent, int item)
{
    return {{QStringLiteral("id_parent"), parent},
            {QStringLiteral("rbr"), item + 1},
            {QStringLiteral("opis"), QStringLiteral("Stavka %1 paleta").arg(item + 1)},
            {QStringLiteral("kolicina"), Decimal::fromScaled(1500 + item, 3)},
            {QStringLiteral("iznos"), Decimal::fromScaled(12'550 + item * 100, 2)}};
}

Decimal documentTotal()
{
    Decimal total;
    for (int i = 0; i < Items; ++i)
        total = total + itemValues(QString(), i).last().value.number();
    return total;
}

// The document through the engine: the cursors stay open between documents, as on a screen.
class EngineCommit {
public:
    explicit EngineCommit(Database& db) : s_(db) {}
    bool open()
    {
        if (!s_.use(HeaderTable, HeaderTable) || !s_.use(ItemTable, ItemTable))
            return failed("use", s_.lastError());
        hdr_ = s_.cursor(HeaderTable);
        items_ = s_.cursor(ItemTable);
        return hdr_->setBufferMode(5) && items_->setBufferMode(5);
    }
    bool operator()(int doc, const Decimal& total)
    {
        if (!hdr_->append() || !set(*hdr_, headerValues(doc, total)))
            return failed("header", hdr_->lastError());
        const QString parent = hdr_->value(u"uq_id").text();
        for (int i = 0; i < Items; ++i)
            if (!items_->append() || !set(*items_, itemValues(parent, i)))
                return failed("item", items_->lastError());
        if (!s_.begin())
            return failed("begin", s_.lastError());
        if (!hdr_->commit() || !items_->commit()) {
            EngineError e = hdr_->lastError().ok() ? items_->lastError() : hdr_->lastError();
            s_.rollback();
            return failed("commit", e);
        }
        if (!s_.commitTransaction())
            return failed("commit transaction", s_.lastError());
        return true;
    }

private:
    static bool set(Cursor& c, const Fields& fields)
    {
        for (const auto& f : fields)
            if (!c.setValue(f.name, f.value))
                return false;
        return true;
    }
    DataSession s_;
    Cursor* hdr_ = nullptr;
    Cursor* items_ = nullptr;
};

// The same rows as prepared inserts (the engine's INSERT text) in one transaction on
// the connection the engine's transactions borrow (the pool hands back the last one
// given back, so both run on one server connection); keys from the engine's key
// source, values in stored form.
class RawCommit {
public:
    explicit RawCommit(Database& db)
        : db_(db), hdrDef_(db.table(HeaderTable)), itemDef_(db.table(ItemTable)),
          hdrInsert_(TableSql(hdrDef_, db.isPostgres()).insert()), itemInsert_(TableSql(itemDef_, db.isPostgres()).insert())
    {
    }
    bool operator()(int doc, const Decimal& total)
    {
        SqlConnection* c = db_.borrow();
        if (!c) {
            std::fprintf(stderr, "raw: no connection for a transaction\n");
            return false;
        }
        EngineError e;
        bool ok = c->begin(&e);
        QString parent;
        ok = ok && insert(*c, *hdrDef_, hdrInsert_, headerValues(doc, total), &parent, &e);
        for (int i = 0; ok && i < Items; ++i)
            ok = insert(*c, *itemDef_, itemInsert_, itemValues(parent, i), nullptr, &e);
        ok = ok && c->commit(&e);
        if (!ok && c->inTransaction()) {
            EngineError ignored;
            c->rollback(&ignored);
        }
        db_.giveBack(c);
        return ok || failed("raw insert", e);
    }

private:
    bool insert(SqlConnection& c, const TableDef& def, const QString& text, const Fields& fields, QString* key,
                EngineError* e)
    {
        QVariantList params;
        for (const auto& f : def.fields) {
            Value v = f.literalDefault();
            if (f.name == u"uq_id")
                v = db_.newId(c);
            for (const auto& given : fields)
                if (given.name == f.name)
                    v = given.value;
            if (key && f.name == u"uq_id")
                *key = v.text();
            params << FieldCodec::toSql(f, v);
        }
        QSqlQuery* q = c.run(text, params, e);
        if (!q)
            return false;
        const bool ok = q->next() && q->value(0).toLongLong() > 0;
        q->finish();
        return ok;
    }
    Database& db_;
    std::shared_ptr<const TableDef> hdrDef_, itemDef_;
    QString hdrInsert_, itemInsert_;
};

struct Commit {
    double engine = 0, raw = 0;
};

bool measureCommit(Database& db, Commit* out)
{
    EngineCommit engine(db);
    RawCommit raw(db);
    if (!engine.open())
        return false;
    const Decimal total = documentTotal();
    int doc = 0;
    return timeInTurns(
        20, 300, [&] { return engine(++doc, total); }, [&] { return raw(++doc, total); }, &out->engine, &out->raw);
}

int run()
{
    BenchDb bench;
    if (!bench.db())
        return 1;
    Database& db = *bench.db();

    const auto t0 = Clock::now();
    if (!load(db, BigTable, BigRows))
        return 1;
    const double loadBig = secondsSince(t0);
    std::printf("load through the engine: %d rows in %.1f s (%.0f rows/s)\n", BigRows, loadBig, BigRows / loadBig);

    FirstPage page;
    if (!measureFirstPage(db, &page))
        return 1;
    std::printf("first page of %d rows: engine (use + setOrder + goTop + read) %.1f us, page query %.1f us\n", PageRows,
                page.engine * 1e6, page.raw * 1e6);

    ModelPage model;
    if (!measureModel(db, &model))
        return 1;
    std::printf("first %d rows: engine %.1f us, QSqlQueryModel over the table %.1f ms (of which exec() %.1f ms)\n",
                PageRows, model.engine * 1e6, model.model * 1e3, model.exec * 1e3);

    Commit commit;
    if (!measureCommit(db, &commit))
        return 1;
    std::printf("commit of 1 header + %d items: engine %.0f us, prepared inserts %.0f us\n", Items, commit.engine * 1e6,
                commit.raw * 1e6);

    std::printf("RATIO engine_first_page_vs_raw_pg = %.2f (target <= 3)\n", page.engine / page.raw);
    std::printf("RATIO engine_vs_qsqlquerymodel_pg = %.1f (target >= 10)\n", model.model / model.engine);
    std::printf("RATIO engine_commit_vs_raw_pg = %.2f (target <= 2)\n", commit.engine / commit.raw);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return run();
}
