// The save of a kuna invoice with 50 items by its form set against the engine's
// commit of the same rows, on SQLite (InvoiceSave).

#include "bench/InvoiceSave.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::BenchDb bench(bench::BenchDb::sqlite(QStringLiteral("spedinvoice")), {});
    if (!bench.db())
        return 1;
    return bench::InvoiceSave::measure(*bench.db(), "invoice_save_50_vs_engine_commit") ? 0 : 1;
}
