/*
 * Measures what a full ordered walk costs in client memory by having a fresh process do it. The
 * parent calls runInChild, which starts this same executable again with the worker's name. The
 * child's worker walks the table and prints one WALK line, which the parent splits back into the
 * fields of the object. The child must have called registerWorker under that name before its
 * arguments are handled.
 */
#include "bench/support/MemoryWalk.h"

#include "bench/support/BenchLog.h"
#include "bench/support/BenchTables.h"
#include "bench/support/BenchTiming.h"
#include "bench/support/ProcessMemory.h"
#include "platform/db/DataSession.h"
#include "tests/support/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <algorithm>
#include <cstdio>

namespace bench {

const QString MemoryWalk::WorkerName = QStringLiteral("walk");

void MemoryWalk::registerWorker(const QStringList& tablesJson)
{
    testsupport::registerWorker(WorkerName, [tablesJson](const QStringList& args) { return worker(tablesJson, args); });
}

int MemoryWalk::worker(const QStringList& tablesJson, const QStringList& args)
{
    // The order is the one runInChild passes: database file, table to walk, table that fills the
    // cache. Each failure here has a non-zero exit code, which the parent takes as a failed walk.
    if (args.size() != 3)
        return 2;
    platform::ConnectionConfig cfg;
    cfg.sqliteFile = args[0];
    platform::EngineError e;
    auto db = platform::Database::open(cfg, testsupport::catalogWith(tablesJson), &e);
    if (!db)
        return BenchLog::failedWith(3, "walk: database did not open", e);
    platform::DataSession s(*db);
    // SQLite's page cache filled to its bound first (a count over the table named
    // third reads all its pages): what is left is what the walk itself keeps
    if (!s.use(args[2], QStringLiteral("fill")))
        return BenchLog::failedWith(4, "walk: use", s.lastError());
    s.cursor(u"fill")->count();
    s.close(QStringLiteral("fill"));
    const long before = ProcessMemory::resident();
    const long peakBefore = ProcessMemory::peak();
    long peak = before;
    const auto t0 = BenchTiming::Clock::now();
    if (!s.use(args[1], QStringLiteral("t")))
        return BenchLog::failedWith(4, "walk: use", s.lastError());
    platform::Cursor& c = *s.cursor(u"t");
    c.setOrder(BenchTables::OrderTag);
    const int fields = int(c.def().fields.size());
    qint64 rows = 0;
    for (bool more = c.goTop(); more; more = c.skip()) {
        for (int f = 0; f < fields; ++f)
            benchmark::DoNotOptimize(c.value(f));
        if (++rows % 1000 == 0)
            peak = std::max(peak, ProcessMemory::resident());
    }
    // The loop ends the same way at the last row and on a fault; the cursor's error tells them
    // apart.
    if (!c.lastError().ok())
        return BenchLog::failedWith(5, "walk", c.lastError());
    const double seconds = BenchTiming::secondsSince(t0);
    peak = std::max(peak, ProcessMemory::resident());
    // The kernel's peak covers the whole life of the process. It counts here just when it rose
    // during the walk; otherwise it may stem from the cache fill.
    if (ProcessMemory::peak() > peakBefore)
        peak = std::max(peak, ProcessMemory::peak());
    // Four words with single spaces between, as runInChild expects: "WALK 1000000 524288 1.250"
    // gives rows, bytes and seconds.
    std::printf("WALK %lld %ld %.3f\n", rows, peak - before, seconds);
    return 0;
}

bool MemoryWalk::runInChild(const QString& file, const QString& table, const QString& cacheFill)
{
    QProcess p;
    // The child's error messages go straight to the parent's stderr, so that stdout holds the
    // result line to be parsed.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(testsupport::selfExecutable(), {QStringLiteral("--worker"), WorkerName, file, table, cacheFill});
    if (!p.waitForFinished(300'000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "walk of %s: the child failed (%d)\n", qPrintable(table), p.exitCode());
        return false;
    }
    const QStringList parts = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(u' ');
    if (parts.size() != 4 || parts[0] != u"WALK")
        return false;
    rows = parts[1].toLongLong();
    growth = parts[2].toLong();
    seconds = parts[3].toDouble();
    return true;
}

} // namespace bench
