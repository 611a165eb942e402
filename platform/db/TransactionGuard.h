#pragma once
// One transaction level of a data session, bound to a scope: it begins when the
// guard is made and is rolled back when the guard goes without commit(). Inside a
// running transaction the level is a savepoint, so a guard nested in another rolls
// back only its own writes.

#include "platform/db/EngineError.h"

namespace platform {

class DataSession;

class TransactionGuard {
public:
    explicit TransactionGuard(DataSession& session);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // False when the level could not begin (error() says why); commit() then fails.
    bool begun() const { return begun_; }
    // Ends the level, keeping its writes; false (and rolled back) when it cannot.
    bool commit();
    // Undoes the level's writes now; every edit it wrote is pending again.
    void rollback();
    bool open() const { return begun_ && !ended_; }
    const EngineError& error() const { return error_; }

private:
    DataSession& session_;
    int level_ = 0;
    bool begun_ = false;
    bool ended_ = false;
    EngineError error_;
};

} // namespace platform
