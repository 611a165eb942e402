#pragma once
// Client memory of a walk over every row of a table, measured in a child process
// of its own: the child opens the database file, fills SQLite's page cache to its
// bound (a count over the table `cacheFill`, larger than the cache), walks the table
// in the tag's order reading every field, and prints the rows walked, the growth of
// its resident set over the walk (bytes) and the seconds taken. The cache is bounded
// (2 MB); filled first, it is the same in every walk, small or large.

#include <QString>
#include <QStringList>

namespace bench {

class MemoryWalk {
public:
    static const QString WorkerName;

    qint64 rows = 0;
    long growth = 0;
    double seconds = 0;

    // Registers the child's side; the catalog is the program's schema plus `tablesJson`.
    static void registerWorker(const QStringList& tablesJson);
    // Runs the walk of `table` in the SQLite file in a child process.
    bool runInChild(const QString& file, const QString& table, const QString& cacheFill);

private:
    static int worker(const QStringList& tablesJson, const QStringList& args);
};

} // namespace bench
