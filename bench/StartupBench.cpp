// The program on SQLite started to its painted login dialog against a plain Qt
// program started to a painted dialog of the same controls (StartupRace).

#include "bench/support/StartupRace.h"

#include <QCoreApplication>
#include <QDir>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString work = QDir::temp().filePath(QStringLiteral("spedstartup_%1").arg(getpid()));
    platform::ConnectionConfig cfg;
    cfg.sqliteFile = QDir(work).filePath(QStringLiteral("data/data.db"));
    const bool ok = bench::StartupRace::run(cfg, QString(), QStringLiteral(STARTUP_PROGRAM), QStringLiteral(STARTUP_QT_DIALOG));
    platform::Database::destroy(cfg);
    QDir(work).removeRecursively();
    return ok ? 0 : 1;
}
