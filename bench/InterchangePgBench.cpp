// The accounting export of 10,000 invoices against a raw SELECT of their rows, on
// PostgreSQL (InvoiceExportRun), in a schema of its own dropped at the end.

#include "bench/InvoiceExportRun.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const platform::ConnectionConfig cfg = bench::BenchDb::postgres();
    if (!cfg.isPostgres())
        return 1;
    return bench::InvoiceExportRun::run(cfg, "_pg");
}
