// The contract price calculator pricing 10,000 lines over one full tariff matrix
// (ten zone columns, sixty tariff rows, every rule and formula filled), against a
// hand-written loop over the same matrix with the rules as C++ lambdas. Both are
// timed in turns; the ratio of the medians is printed at the end.

#include "bench/support/BenchDb.h"
#include "bench/support/BenchLog.h"
#include "bench/support/BenchTiming.h"
#include "masterdata/TariffMatrixBuilder.h"
#include "masterdata/spedugocalc.h"
#include "platform/db/DataSession.h"

#include <QCoreApplication>
#include <array>
#include <cstdio>
#include <functional>
#include <vector>

using namespace bench;
using platform::Decimal;

namespace {

constexpr int Lines = 10'000;
// Both sizes come from the builder, so the lambda matrix and the stored one keep the same shape.
constexpr int Zones = masterdata::TariffMatrixBuilder::ZoneColumns;
constexpr int Rows = masterdata::TariffMatrixBuilder::TariffRows;
const QString Contract = QStringLiteral("BENCH-1");
const QString Service = QStringLiteral("PRIJEVOZ");

// Zone z holds for the countries whose code begins with its two digits; row r up to
// (r + 1) × 50 kg, priced per 100 kg.
QString country(int zone) { return QStringLiteral("%1").arg(zone * 7 % 100, 2, 10, QChar(u'0')) + QStringLiteral("0"); }
Decimal limit(int row) { return Decimal((row + 1) * 50); }
// In hundredths, and different from cell to neighbouring cell: row 2, zone 3 gives 1000 + 74 + 33
// = 1107, that is 11.07.
Decimal amount(int row, int zone) { return Decimal::fromScaled(1000 + row * 37 + zone * 11, 2); }

struct Line {
    QString country;
    Decimal bto;
};

// The work list is computed without random numbers, so both sides and repeated runs price the same
// lines.
std::vector<Line> lines()
{
    std::vector<Line> out;
    out.reserve(Lines);
    for (int i = 0; i < Lines; ++i)
        out.push_back({country(i % Zones + 1), Decimal(i * 7919 % 3100 + 1)});
    return out;
}

// Writes one contract with one item and its full matrix. The rows are first filled in the buffers,
// then committed in a single transaction.
bool saveMatrix(platform::Database& db)
{
    platform::DataSession s(db);
    for (const char* t : {"ugo_zagl", "ugo_sta", "ugo_val", "ugo_row", "ugo_col"}) {
        if (!s.use(QString::fromLatin1(t), QString::fromLatin1(t)))
            return BenchLog::failed("use", s.lastError());
        s.cursor(QString::fromLatin1(t))->setBufferMode(5);
    }
    platform::Cursor& h = *s.cursor(u"ugo_zagl");
    platform::Cursor& item = *s.cursor(u"ugo_sta");
    platform::Cursor& val = *s.cursor(u"ugo_val");
    platform::Cursor& row = *s.cursor(u"ugo_row");
    platform::Cursor& col = *s.cursor(u"ugo_col");
    h.append();
    h.setValue(u"ozn_ugo", Contract);
    h.setValue(u"cid_val", QStringLiteral("EUR"));
    item.append();
    // The key is read straight after the append, before anything is committed; the matrix is tied
    // to the item in the same way.
    item.setValue(u"id_parent", h.value(u"uq_id"));
    platform::EngineError e;
    // Makes the value, row and column records that the loops below only walk and fill, so it has
    // to run first.
    if (!masterdata::TariffMatrixBuilder::build(val, row, col, item.value(u"uq_id").text(), &e))
        return BenchLog::failed("matrix", e);
    int z = 0;
    // The nth column in cursor order gets zone n and must belong to the amount field with the same
    // number.
    for (col.goTop(); !col.eof(); col.skip()) {
        ++z;
        col.setValue(u"sifra", Service);
        // The rule holds two digits, '21' for zone 3, while the lines carry three, "210". The
        // comparison therefore has to match by prefix, as the lambda does.
        col.setValue(u"sel_rules", QStringLiteral("#DRZ# = '%1'").arg(country(z).left(2)));
    }
    val.goTop();
    row.goTop();
    // Values and rows advance together, so the amounts and the weight limit of one r land on the
    // same tariff row.
    for (int r = 0; r < Rows; ++r, val.skip(), row.skip()) {
        for (int zone = 1; zone <= Zones; ++zone)
            val.setValue(QStringLiteral("iznos%1").arg(zone, 2, 10, QChar(u'0')), amount(r, zone));
        row.setValue(u"sel_rules", QStringLiteral("#KG# <= %1").arg(limit(r).toString()));
        row.setValue(u"calc_formula", QStringLiteral("#IZNOS# * #KG# / 100"));
    }
    if (!s.begin())
        return BenchLog::failed("begin", s.lastError());
    // Parents go before their children: header, item, then the matrix.
    for (platform::Cursor* c : {&h, &item, &val, &row, &col})
        if (!c->commit())
            return BenchLog::failed("commit", c->lastError());
    return s.commitTransaction() || BenchLog::failed("commit", s.lastError());
}

// The same matrix with its rules as lambdas.
struct LambdaMatrix {
    struct Column {
        std::function<bool(const QString& country)> rule;
    };
    struct Row {
        std::function<bool(const Decimal& kg)> rule;
        std::array<Decimal, Zones> iznos;
    };
    std::vector<Column> columns;
    std::vector<Row> rows;
    std::function<Decimal(const Decimal& cell, const Decimal& kg)> formula;

    LambdaMatrix()
    {
        for (int z = 1; z <= Zones; ++z) {
            // Captured by value, because the rule outlives this pass of the loop.
            const QString prefix = country(z).left(2);
            columns.push_back({[prefix](const QString& c) { return c.startsWith(prefix); }});
        }
        for (int r = 0; r < Rows; ++r) {
            Row row;
            const Decimal l = limit(r);
            row.rule = [l](const Decimal& kg) { return kg <= l; };
            for (int z = 1; z <= Zones; ++z)
                row.iznos[size_t(z - 1)] = amount(r, z);
            rows.push_back(row);
        }
        formula = [](const Decimal& cell, const Decimal& kg) { return cell * kg / Decimal(100); };
    }

    // Takes the first matching zone, then the first row whose limit holds the weight. As the
    // limits rise, that is the narrowest row.
    Decimal price(const Line& line) const
    {
        // A negative weight is priced as zero.
        const Decimal kg = std::max(line.bto, Decimal(0));
        for (size_t z = 0; z < columns.size(); ++z)
            if (columns[z].rule(line.country)) {
                for (const Row& r : rows)
                    if (r.rule(kg))
                        return formula(r.iznos[z], kg);
                // A weight above the last limit costs nothing, and no further zone is tried.
                return Decimal(0);
            }
        return Decimal(0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    BenchDb bdb(BenchDb::sqlite(QStringLiteral("contractbench")), {});
    if (!bdb.db() || !saveMatrix(*bdb.db()))
        return 1;
    const std::vector<Line> work = lines();
    const LambdaMatrix lambdas;

    Decimal byCalculator, byLambdas;
    auto calculator = [&] {
        // A new calculator is made in each run, so whatever it loads for the contract is part of
        // the measured time. Contract and service are set once; only country and weight change per
        // line.
        masterdata::spedugocalc calc(*bdb.db());
        calc.ozn_ugo = Contract;
        calc.sif_sta = Service;
        Decimal sum;
        for (const Line& l : work) {
            calc.cInDRZ = l.country;
            calc.nInBto = l.bto;
            sum += calc.calcprice();
        }
        byCalculator = sum;
        return true;
    };
    // Keeps its sum outside the lambda for the comparison below, just as the calculator's run
    // does.
    auto loop = [&] {
        Decimal sum;
        for (const Line& l : work)
            sum += lambdas.price(l);
        byLambdas = sum;
        return true;
    };
    double calc = 0, hand = 0;
    if (!BenchTiming::timeInTurns(1, 7, calculator, loop, &calc, &hand))
        return 1;
    // The ratio means something only if both did the same work, so the exact sums must agree
    // before it is printed; a difference ends with status 1.
    if (!(byCalculator == byLambdas)) {
        std::printf("the calculator priced %s, the loop %s\n", qPrintable(byCalculator.toString()),
                    qPrintable(byLambdas.toString()));
        return 1;
    }
    std::printf("calculator %.1f ms, hand-written loop %.1f ms for %d lines (sum %s)\n", calc * 1000, hand * 1000, Lines,
                qPrintable(byCalculator.toString(2)));
    std::printf("RATIO contract_pricing_vs_loop = %.2f (target <= 10)\n", calc / hand);
    return 0;
}
