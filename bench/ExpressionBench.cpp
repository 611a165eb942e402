// A parsed two-term condition over a million in-memory rows, against the same
// condition written as a C++ lambda, timed in turns (the fastest round of each).
// Prints the ratio of the two timings.

#include "bench/support/BenchTiming.h"
#include "framework/expr/ExprFilter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

using platform::Decimal;
using platform::Value;

namespace {

// Fills memory with a million three-field rows and counts those a predicate accepts, once with the
// predicate built from the condition's text and once with a hand-written lambda. Both predicates
// read the rows through the same VectorRow, so the timings differ by the cost of the test itself.
// The registered benchmarks run first; main() then takes its own alternating timings, over the
// whole table and over one page read repeatedly. The two counts must agree before a ratio is
// printed, and the ratio does not change the exit code.
constexpr int Rows = 1'000'000;
const char* Condition = "cid_val = \"EUR\" AND iznos > 100";

// A row of a vector of rows.
class VectorRow : public platform::RowView {
public:
    explicit VectorRow(const platform::TableDef& def) : def_(def) {}
    // Must be called before value() or peek(), since both read through this pointer and it starts
    // as null. The list is not copied, so it has to stay in place while the row points at it.
    void point(const QList<Value>* values) { values_ = values; }
    const platform::TableDef& def() const override { return def_; }
    Value value(int field) const override { return (*values_)[field]; }
    const Value* peek(int field) const override { return &(*values_)[field]; }

private:
    const platform::TableDef& def_;
    const QList<Value>* values_ = nullptr;
};

struct Data {
    platform::TableDef def;
    std::vector<QList<Value>> rows;

    // The add() calls fix the field order, and the values of each row must follow it: 0 id_parent,
    // 1 cid_val, 2 iznos. lambdaPredicate() reads by these positions.
    Data()
    {
        def.name = QStringLiteral("faktura_s");
        auto add = [&](const char* name, platform::FieldType type, int width) {
            platform::FieldDef f;
            f.name = QString::fromLatin1(name);
            f.type = type;
            f.width = width;
            def.fields << f;
        };
        add("id_parent", platform::FieldType::Character, 10);
        add("cid_val", platform::FieldType::Character, 3);
        add("iznos", platform::FieldType::Numeric, 12);
        const QString currencies[] = {QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("HRK")};
        rows.reserve(Rows);
        // Amounts cycle from 0.00 to 199.99 and currencies repeat every three rows. Row 10,002 has
        // EUR and 100.02 and is taken; row 10,000 has USD and exactly 100.00 and fails both terms.
        for (int i = 0; i < Rows; ++i)
            rows.push_back({Value(QStringLiteral("%1").arg(i % 1000, 10)), Value(currencies[i % 3]),
                            Value(Decimal::fromScaled(i % 20000, 2))});
    }
};

const Data& data()
{
    // Built on the first call and shared afterwards, so the references that VectorRow keeps stay
    // valid until the program ends.
    static const Data d;
    return d;
}

platform::RowPredicate expressionPredicate()
{
    auto f = framework::ExprFilter::build(QString::fromUtf8(Condition), data().def, QStringLiteral("faktura_s"),
                                          std::make_shared<framework::ExprContext>());
    return f->test;
}

platform::RowPredicate lambdaPredicate()
{
    const Decimal hundred(100);
    return [hundred](const platform::RowView& r) {
        // The generated codes are exactly three letters long, so the prefix test picks the same
        // rows as equality would.
        return r.value(1).text().startsWith(u"EUR") && r.value(2).number() > hundred;
    };
}

qint64 countRows(const platform::RowPredicate& p)
{
    VectorRow row(data().def);
    qint64 n = 0;
    for (const auto& values : data().rows) {
        row.point(&values);
        n += p(row);
    }
    return n;
}

// The rows of a page, as the engine filters them (a page read at a time, in the
// processor's cache), tested again and again up to a million tests.
constexpr int PageRows = 1000;
// Amounts on this page run from 100.00 to 109.99, so the currency decides nearly every row: 333 of
// the 1,000 are taken in each pass.
constexpr int PageFrom = 10'000;

qint64 countPage(const platform::RowPredicate& p)
{
    VectorRow row(data().def);
    qint64 n = 0;
    // 1,000 passes over 1,000 rows make the same million tests as countRows().
    for (int rep = 0; rep < Rows / PageRows; ++rep)
        for (int i = PageFrom; i < PageFrom + PageRows; ++i) {
            row.point(&data().rows[size_t(i)]);
            n += p(row);
        }
    return n;
}

void BM_Expression(benchmark::State& state)
{
    // Made ahead of the loop, which keeps the parsing and the first building of the rows out of
    // the measured time.
    const auto p = expressionPredicate();
    for (auto _ : state)
        benchmark::DoNotOptimize(countRows(p));
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_Expression)->Unit(benchmark::kMillisecond);

void BM_Lambda(benchmark::State& state)
{
    const auto p = lambdaPredicate();
    for (auto _ : state)
        benchmark::DoNotOptimize(countRows(p));
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_Lambda)->Unit(benchmark::kMillisecond);

void BM_ParseOnce(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(framework::Expression::parse(QString::fromUtf8(Condition)));
}
BENCHMARK(BM_ParseOnce);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    qint64 byExpression = 0, byLambda = 0;
    const auto byExpr = expressionPredicate();
    const auto byLam = lambdaPredicate();
    double expr = 0, lambda = 0;
    // The comparison with 0 always holds; it lets each round report success while the assignment
    // keeps the count for the check below.
    bench::BenchTiming::timeInTurns(
        2, 15, [&] { return (byExpression = countRows(byExpr)) >= 0; },
        [&] { return (byLambda = countRows(byLam)) >= 0; }, &expr, &lambda);
    if (byExpression != byLambda) {
        std::printf("expression took %lld rows, the lambda %lld\n", byExpression, byLambda);
        return 1;
    }
    std::printf("expression %.1f ms, lambda %.1f ms over %d rows (%lld taken)\n", expr * 1000, lambda * 1000, Rows,
                byExpression);
    double exprPage = 0, lambdaPage = 0;
    qint64 pageExpression = 0, pageLambda = 0;
    bench::BenchTiming::timeInTurns(
        2, 15, [&] { return (pageExpression = countPage(byExpr)) >= 0; },
        [&] { return (pageLambda = countPage(byLam)) >= 0; }, &exprPage, &lambdaPage);
    if (pageExpression != pageLambda) {
        std::printf("on a page the expression took %lld rows, the lambda %lld\n", pageExpression, pageLambda);
        return 1;
    }
    std::printf("a page of %d rows tested %d times: expression %.1f ms, lambda %.1f ms (%.2f)\n", PageRows,
                Rows / PageRows, exprPage * 1000, lambdaPage * 1000, exprPage / lambdaPage);
    std::printf("RATIO expression_vs_lambda = %.2f (target <= 3)\n", expr / lambda);
    return 0;
}
