// Loads the demo rows into the program's database, opened as the program opens it.

#include "app/demo/DemoData.h"
#include "platform/db/ConfigRows.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

// Prints the reason to stderr and returns 1, so main can end with the call's result as its exit
// code.
int fail(const QString& message)
{
    QTextStream(stderr) << "Demo podaci nisu učitani: " << message << Qt::endl;
    return 1;
}

} // namespace

// The steps build on each other: the catalog is needed to open the database, and the configuration
// rows go in before the demo rows. The first failure ends the program.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString err;
    platform::Catalog catalog = platform::Catalog::loadFolder(QStringLiteral(":/data/tables"), &err);
    // Loading reports failure through the text, so that is tested and not the catalog.
    if (!err.isEmpty())
        return fail(err);
    platform::EngineError e;
    auto db = platform::Database::open(platform::ConnectionConfig::fromEnvironment(QDir::currentPath()), catalog, &e);
    if (!db)
        return fail(e.message);
    if (platform::ConfigRows::apply(*db, QStringLiteral(":/data/rows"), &err) < 0)
        return fail(err);
    int added = DemoData::apply(*db, &err);
    // Negative means failure; zero is a normal result when the rows exist.
    if (added < 0)
        return fail(err);
    QTextStream out(stdout);
    if (added == 0)
        out << "Demo podaci su već u bazi: nije dodan nijedan zapis." << Qt::endl;
    else
        out << "Demo podaci učitani u bazu, novih zapisa: " << added << "." << Qt::endl;
    return 0;
}
