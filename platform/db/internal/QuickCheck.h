#pragma once
// SQLite's quick check of a database file ("PRAGMA quick_check"), over a read-only
// connection of its own, so that it may run on a thread of its own while the program
// works. Another thread may cancel it.

#include <QString>

#include <mutex>

struct sqlite3;

namespace platform {

class QuickCheck {
public:
    enum class Outcome { Sound, Damaged, NotRun };
    struct Result {
        Outcome outcome = Outcome::NotRun;
        QString detail; // SQLite's own words, for the log
    };

    Result run(const QString& file);
    // Makes a running check stop soon (it then reports NotRun).
    void cancel();

private:
    std::mutex lock_;
    sqlite3* db_ = nullptr;
    bool cancelled_ = false;
};

} // namespace platform
