// The save of a kuna invoice with 50 items by its form set against the engine's
// commit of the same rows, on the PostgreSQL server that libpq's environment names,
// in a schema of its own (InvoiceSave).

#include "bench/InvoiceSave.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const platform::ConnectionConfig cfg = bench::BenchDb::postgres();
    if (!cfg.isPostgres()) {
        std::fprintf(stderr, "No PostgreSQL server named by the environment\n");
        return 1;
    }
    bench::BenchDb bench(cfg, {});
    if (!bench.db())
        return 1;
    return bench::InvoiceSave::measure(*bench.db(), "invoice_save_50_vs_engine_commit_pg") ? 0 : 1;
}
