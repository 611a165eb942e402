/*
 * Compares the start-up time of two programs by running each as a child process from launch to
 * exit. run() first calls prepare(), which leaves a usable database behind, then lets the two take
 * turns through start(). A start counts if the child ends by itself with code 0 and has written
 * PAINTED to its output. Both get the same environment and working folder.
 */
#include "bench/support/StartupRace.h"

#include "bench/support/BenchLog.h"
#include "bench/support/BenchTiming.h"
#include "platform/db/DataSession.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>

namespace bench {

bool StartupRace::prepare(const platform::ConnectionConfig& cfg)
{
    platform::EngineError e;
    auto db = platform::Database::open(cfg, testsupport::catalogWith({}), &e);
    if (!db)
        return BenchLog::failed("start-up: database did not open", e);
    platform::DataSession s(*db);
    if (!s.use(QStringLiteral("operateri"), QStringLiteral("operateri")))
        return BenchLog::failed("start-up: use", s.lastError());
    platform::Cursor& c = *s.cursor(u"operateri");
    // A table that already has a user is left as it is, so repeated runs add no second one.
    if (c.count() == 0 && !(c.append() && c.setValue(u"loginname", QStringLiteral("bench")) &&
                            c.setValue(u"ime", QStringLiteral("Mjerni")) && c.setValue(u"prezime", QStringLiteral("Korisnik"))))
        return BenchLog::failed("start-up: user", c.lastError());
    return true;
}

bool StartupRace::start(const QString& program, const QString& workDir, const QStringList& env, double* seconds)
{
    QProcess p;
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    // The split is at the first "=" alone: "PGOPTIONS=-c search_path=x" gives the name PGOPTIONS
    // and the value "-c search_path=x".
    for (const QString& kv : env)
        pe.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
    p.setProcessEnvironment(pe);
    p.setWorkingDirectory(workDir);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    // The clock starts before the process is created, so loading the executable and its libraries
    // is part of the time, as is its shutdown.
    const auto t0 = BenchTiming::Clock::now();
    p.start(program, {});
    if (!p.waitForFinished(120'000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(program).fileName()), p.readAllStandardError().constData());
        return false;
    }
    *seconds = BenchTiming::secondsSince(t0);
    // Exit code 0 is not enough: a program that quits before painting would otherwise pass as a
    // very fast start.
    if (!p.readAllStandardOutput().contains("PAINTED")) {
        std::fprintf(stderr, "%s ended before its dialog was painted\n", qPrintable(QFileInfo(program).fileName()));
        return false;
    }
    return true;
}

// For SQLite the path of the file is not handed to the program; it finds the database through its
// working folder, the parent of the file's folder. The file must therefore be named data.db and
// lie in a folder named data.
bool StartupRace::run(const platform::ConnectionConfig& cfg, const QString& suffix, const QString& program,
                      const QString& dialog)
{
    // the program opens "data/data.db" under its working folder
    const QString workDir = cfg.isPostgres() ? QDir::tempPath() : QFileInfo(cfg.sqliteFile).absoluteDir().absoluteFilePath(QStringLiteral(".."));
    if (!prepare(cfg))
        return false;
    QStringList env{QStringLiteral("QT_QPA_PLATFORM=offscreen")};
    // libpq reads PGOPTIONS when it connects, which puts the child in the benchmark's schema
    // without a setting of its own.
    if (cfg.isPostgres())
        env << QStringLiteral("PGOPTIONS=-c search_path=%1").arg(cfg.pgSchema);
    double ours = 0, theirs = 0;
    double unused = 0;
    // start() must have somewhere to write its seconds, but the figures used are the two that
    // timeInTurns fills.
    if (!BenchTiming::timeInTurns(
            2, Rounds, [&] { return start(program, workDir, env, &unused); },
            [&] { return start(dialog, workDir, env, &unused); }, &ours, &theirs))
        return false;
    std::printf("start to a painted dialog: the program %.1f ms, a Qt program of a dialog %.1f ms\n", ours * 1e3,
                theirs * 1e3);
    // 300 ms against 200 ms prints 1.50. The target is part of the text and is not enforced: a
    // higher ratio still returns true.
    std::printf("RATIO startup_to_login_vs_qt_dialog%s = %.2f (target <= 1.5)\n", qPrintable(suffix), ours / theirs);
    return true;
}

} // namespace bench
