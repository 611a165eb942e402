// The save of a consolidated header with 50 single shipments by its form set
// against the engine's commit of the same rows, on SQLite (ConsolidatedSave).

#include "bench/ConsolidatedSave.h"
#include "bench/support/BenchDb.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::BenchDb bench(bench::BenchDb::sqlite(QStringLiteral("spedconsolidated")), {});
    if (!bench.db())
        return 1;
    return bench::ConsolidatedSave::measure(*bench.db(), "consolidated_save_50_vs_engine_commit") ? 0 : 1;
}
