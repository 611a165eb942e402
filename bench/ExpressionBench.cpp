// A parsed two-term condition over a million in-memory rows, against the same
// condition written as a C++ lambda. Prints the ratio of the two timings.

#include "framework/expr/ExprFilter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

using platform::Decimal;
using platform::Value;

namespace {

constexpr int Rows = 1'000'000;
const char* Condition = "cid_val = \"EUR\" AND iznos > 100";

// A row of a vector of rows.
class VectorRow : public platform::RowView {
public:
    explicit VectorRow(const platform::TableDef& def) : def_(def) {}
    void point(const QList<Value>* values) { values_ = values; }
    const platform::TableDef& def() const override { return def_; }
    Value value(int field) const override { return (*values_)[field]; }

private:
    const platform::TableDef& def_;
    const QList<Value>* values_ = nullptr;
};

struct Data {
    platform::TableDef def;
    std::vector<QList<Value>> rows;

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
        for (int i = 0; i < Rows; ++i)
            rows.push_back({Value(QStringLiteral("%1").arg(i % 1000, 10)), Value(currencies[i % 3]),
                            Value(Decimal::fromScaled(i % 20000, 2))});
    }
};

const Data& data()
{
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

double secondsOf(const platform::RowPredicate& p, qint64* count)
{
    double best = 1e9;
    for (int rep = 0; rep < 5; ++rep) {
        auto t0 = std::chrono::steady_clock::now();
        *count = countRows(p);
        benchmark::DoNotOptimize(*count);
        auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

void BM_Expression(benchmark::State& state)
{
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
    const double expr = secondsOf(expressionPredicate(), &byExpression);
    const double lambda = secondsOf(lambdaPredicate(), &byLambda);
    if (byExpression != byLambda) {
        std::printf("expression took %lld rows, the lambda %lld\n", byExpression, byLambda);
        return 1;
    }
    std::printf("expression %.1f ms, lambda %.1f ms over %d rows (%lld taken)\n", expr * 1000, lambda * 1000, Rows,
                byExpression);
    std::printf("RATIO expression_vs_lambda = %.2f (target <= 3)\n", expr / lambda);
    return 0;
}
