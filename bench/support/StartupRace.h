#pragma once
// The program started as a whole process and timed to its painted login dialog,
// against a plain Qt program timed to a painted dialog of two line edits and two
// buttons, in turns. The database is made up to date and given a user first (a
// first start of the program is not timed), so that every timed start finds what a
// workstation finds every morning.

#include "platform/db/Database.h"

namespace bench {

class StartupRace {
public:
    static constexpr int Rounds = 15;

    // Races `program` (ours) against `dialog` (the plain Qt one) and prints the RATIO
    // line; `suffix` ("_pg") names the backend in it.
    static bool run(const platform::ConnectionConfig& cfg, const QString& suffix, const QString& program,
                    const QString& dialog);

private:
    static bool prepare(const platform::ConnectionConfig& cfg);
    // Starts a program and waits for its end: the seconds between.
    static bool start(const QString& program, const QString& workDir, const QStringList& env, double* seconds);
};

} // namespace bench
