/*
 * Ties one level of a session's nested transactions to an object's lifetime. The constructor
 * records the level that begin() reached, and commit() and rollback() unwind the session to that
 * number, so levels left open above it are rolled back first.
 */
#include "platform/db/TransactionGuard.h"

#include "platform/db/DataSession.h"

namespace platform {

TransactionGuard::TransactionGuard(DataSession& session) : session_(session)
{
    begun_ = session_.begin();
    if (begun_)
        level_ = session_.transactionLevel();
    else
        error_ = session_.lastError();
}

TransactionGuard::~TransactionGuard()
{
    rollback();
}

bool TransactionGuard::commit()
{
    if (!open()) {
        if (error_.ok())
            error_ = {EngineError::Code::Database, QStringLiteral("Nema započete transakcije.")};
        return false;
    }
    ended_ = true;
    if (session_.transactionLevel() != level_) {
        // an inner level was left open: it ends with this one
        while (session_.transactionLevel() > level_)
            session_.rollback();
    }
    if (session_.commitTransaction())
        return true;
    error_ = session_.lastError();
    // a failed savepoint release leaves the level open
    if (session_.transactionLevel() >= level_)
        session_.rollback();
    return false;
}

void TransactionGuard::rollback()
{
    if (!open())
        return;
    ended_ = true;
    // If the session has already gone below this level, the loop does nothing and outer levels
    // stay untouched.
    while (session_.transactionLevel() >= level_ && session_.transactionLevel() > 0)
        session_.rollback();
}

} // namespace platform
