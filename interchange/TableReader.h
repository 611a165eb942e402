#pragma once
// Reads tables for one run of the interchange in a data session of its own: each
// table opened once in stored order, its rows under a condition handed to the
// database, and the fault of the last read.

#include "platform/db/DataSession.h"

#include <initializer_list>

namespace interchange {

class TableReader {
public:
    explicit TableReader(platform::Database& db) : session_(db) {}

    platform::DataSession& session() { return session_; }
    // The table under its own name; nullptr when it cannot be opened.
    platform::Cursor* open(const QString& table);
    // Calls fn with the cursor on every row the filter leaves, in stored order; false
    // on a fault. The filter is cleared afterwards.
    template <class Fn>
    bool each(platform::Cursor& c, const platform::RowFilter& filter, Fn&& fn)
    {
        c.setFilter(filter);
        for (c.goTop(); !c.eof(); c.skip())
            fn(c);
        const bool ok = c.lastError().ok();
        if (!ok)
            error_ = c.lastError().message;
        c.clearFilter();
        return ok;
    }
    const QString& error() const { return error_; }

    // Positions of fields of a table, looked up once.
    struct Fields {
        Fields(const platform::Cursor& c, std::initializer_list<const char16_t*> names);
        int operator[](int i) const { return at[i]; }
        QList<int> at;
    };

private:
    platform::DataSession session_;
    QString error_;
};

} // namespace interchange
