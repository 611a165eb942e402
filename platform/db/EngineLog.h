#pragma once
// The technical side of the table engine's faults: the database's own text and the
// statement, appended with the time to a log file (the program's working folder,
// "log/baza.log", as Startup sets it). The clerk sees a Croatian message without
// them. Nothing is written while no file is set. Safe to call from any thread.

#include <QString>

namespace platform {

class EngineLog {
public:
    static void setFile(const QString& path);
    static QString file();
    // One entry: where it happened and the full technical text.
    static void write(const QString& where, const QString& text);
};

} // namespace platform
