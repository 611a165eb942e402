// The table engine on SQLite over a generated table of a million rows, loaded through
// the engine:
//   - opening an ordered cursor and reading its first 40 rows, against the page query
//     the engine itself uses, run through the same connection;
//   - client memory of a walk over every row of the million-row table against a walk
//     over a table of ten thousand rows, each in a child process of its own;
//   - the commit of a document (a header and 50 items) against plain prepared inserts
//     of the same rows in one transaction.
// Timings are medians of alternating repetitions; the ratios are printed at the end.

#include "platform/DataSession.h"
#include "platform/Database.h"
#include "platform/FieldCodec.h"
#include "platform/SqlConnection.h"
#include "platform/TableSql.h"
#include "tests/support/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int BigRows = 1'000'000;
constexpr int SmallRows = 10'000;
constexpr int LoadBatch = 10'000;
constexpr int PageRows = 40;
constexpr int Items = 50;

const QString BigTable = QStringLiteral("bench_big");
const QString SmallTable = QStringLiteral("bench_small");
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
    return {rowTableJson(BigTable), rowTableJson(SmallTable), QStringLiteral(R"J({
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

// A database of its own for the run, removed at the end.
class BenchDb {
public:
    BenchDb()
    {
        cfg_.sqliteFile = QDir::temp().filePath(QStringLiteral("spedbench_%1.db").arg(getpid()));
        EngineError e;
        db_ = Database::open(cfg_, testsupport::catalogWith(benchTables()), &e);
        if (!db_)
            failed("database did not open", e);
    }
    ~BenchDb()
    {
        db_.reset();
        Database::destroy(cfg_);
    }
    Database* db() const { return db_.get(); }
    const ConnectionConfig& config() const { return cfg_; }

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
    const TagDef* tag = def->tag(OrderTag);
    const QString text = TableSql(def, db.isPostgres()).page(tag->fields, false, false, 0, false, false, QString());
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

// --- memory of a walk ----------------------------------------------------------------

long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

long peakResidentBytes()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss * 1024L;
}

// Child process: opens the database file, walks every row of a table in the tag's
// order reading every field, and prints the rows walked, the growth of the resident
// set over the walk (bytes) and the seconds taken.
int walkWorker(const QStringList& args)
{
    if (args.size() != 2)
        return 2;
    ConnectionConfig cfg;
    cfg.sqliteFile = args[0];
    EngineError e;
    auto db = Database::open(cfg, testsupport::catalogWith(benchTables()), &e);
    if (!db)
        return failedWith(3, "walk: database did not open", e);
    DataSession s(*db);
    const long before = residentBytes();
    const long peakBefore = peakResidentBytes();
    long peak = before;
    const auto t0 = Clock::now();
    if (!s.use(args[1], QStringLiteral("t")))
        return failedWith(4, "walk: use", s.lastError());
    Cursor& c = *s.cursor(u"t");
    c.setOrder(OrderTag);
    const int fields = int(c.def().fields.size());
    qint64 rows = 0;
    for (bool more = c.goTop(); more; more = c.skip()) {
        for (int f = 0; f < fields; ++f)
            benchmark::DoNotOptimize(c.value(f));
        if (++rows % 1000 == 0)
            peak = std::max(peak, residentBytes());
    }
    if (!c.lastError().ok())
        return failedWith(5, "walk", c.lastError());
    const double seconds = secondsSince(t0);
    peak = std::max(peak, residentBytes());
    if (peakResidentBytes() > peakBefore)
        peak = std::max(peak, peakResidentBytes());
    std::printf("WALK %lld %ld %.3f\n", rows, peak - before, seconds);
    return 0;
}

struct Walk {
    qint64 rows = 0;
    long growth = 0;
    double seconds = 0;
};

bool walkInChild(const QString& file, const QString& table, Walk* out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(testsupport::selfExecutable(), {QStringLiteral("--worker"), QStringLiteral("walk"), file, table});
    if (!p.waitForFinished(300'000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "walk of %s: the child failed (%d)\n", qPrintable(table), p.exitCode());
        return false;
    }
    const QStringList parts = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(u' ');
    if (parts.size() != 4 || parts[0] != u"WALK")
        return false;
    out->rows = parts[1].toLongLong();
    out->growth = parts[2].toLong();
    out->seconds = parts[3].toDouble();
    return true;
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

    auto t0 = Clock::now();
    if (!load(db, BigTable, BigRows))
        return 1;
    const double loadBig = secondsSince(t0);
    t0 = Clock::now();
    if (!load(db, SmallTable, SmallRows))
        return 1;
    const double loadSmall = secondsSince(t0);
    std::printf("load through the engine: %d rows in %.1f s (%.0f rows/s), %d rows in %.2f s\n", BigRows, loadBig,
                BigRows / loadBig, SmallRows, loadSmall);

    FirstPage page;
    if (!measureFirstPage(db, &page))
        return 1;
    std::printf("first page of %d rows: engine (use + setOrder + goTop + read) %.1f us, page query %.1f us\n", PageRows,
                page.engine * 1e6, page.raw * 1e6);

    Walk big, small;
    if (!walkInChild(bench.config().sqliteFile, BigTable, &big) || !walkInChild(bench.config().sqliteFile, SmallTable, &small))
        return 1;
    if (big.rows != BigRows || small.rows != SmallRows) {
        std::fprintf(stderr, "walk: %lld and %lld rows walked\n", big.rows, small.rows);
        return 1;
    }
    std::printf("walk of every row: %lld rows %.1f s, resident set +%.0f KiB; %lld rows %.2f s, +%.0f KiB\n", big.rows,
                big.seconds, big.growth / 1024.0, small.rows, small.seconds, small.growth / 1024.0);

    Commit commit;
    if (!measureCommit(db, &commit))
        return 1;
    std::printf("commit of 1 header + %d items: engine %.0f us, prepared inserts %.0f us\n", Items, commit.engine * 1e6,
                commit.raw * 1e6);

    std::printf("RATIO engine_first_page_vs_raw = %.2f (target <= 3)\n", page.engine / page.raw);
    std::printf("RATIO engine_memory_1m_vs_10k = %.2f (target <= 1.5)\n",
                double(big.growth) / double(std::max(small.growth, 1L)));
    std::printf("RATIO engine_commit_vs_raw = %.2f (target <= 2)\n", commit.engine / commit.raw);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::registerWorker(QStringLiteral("walk"), walkWorker);
    const int worker = testsupport::runWorkerIfAsked(argc, argv);
    if (worker >= 0)
        return worker;
    return run();
}
