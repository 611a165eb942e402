// The program on PostgreSQL started to its painted login dialog against a plain Qt
// program started to a painted dialog of the same controls (StartupRace). Runs on
// the server that libpq's environment names, in a schema of its own that is
// dropped at the end.

#include "bench/support/BenchDb.h"
#include "bench/support/StartupRace.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const platform::ConnectionConfig cfg = bench::BenchDb::postgres();
    if (!cfg.isPostgres())
        return 1;
    const bool ok = bench::StartupRace::run(cfg, QStringLiteral("_pg"), QStringLiteral(STARTUP_PROGRAM),
                                                  QStringLiteral(STARTUP_QT_DIALOG));
    platform::Database::destroy(cfg);
    return ok ? 0 : 1;
}
