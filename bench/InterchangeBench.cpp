// The accounting export of 10,000 invoices against a raw SELECT of their rows, on
// SQLite (InvoiceExportRun).

#include "bench/InvoiceExportRun.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::InvoiceExportRun::run(bench::BenchDb::sqlite(QStringLiteral("spedexport")), "");
}
