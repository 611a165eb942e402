#pragma once
// Reads tables for one run of the interchange in a data session of its own: each
// table opened once in stored order, its rows under a condition handed to the
// database, and the fault of the last read.

#include "framework/procs/TextUtil.h"
#include "interchange/KeyTexts.h"
#include "interchange/RowFilters.h"
#include "platform/db/DataSession.h"

#include <initializer_list>

namespace interchange {

class TableReader {
public:
    explicit TableReader(platform::Database& db) : session_(db) {}

    platform::DataSession& session() { return session_; }
    // The table under its own name; nullptr when it cannot be opened.
    platform::Cursor* open(const QString& table);
    // Calls fn with every row the filter leaves (a platform::RowView), in the cursor's
    // order; false on a fault. The filter is cleared afterwards.
    template <class Fn>
    bool each(platform::Cursor& c, const platform::RowFilter& filter, Fn&& fn)
    {
        c.setFilter(filter);
        const bool ok = c.scan([&](const platform::RowView& r) {
            fn(r);
            return true;
        });
        if (!ok)
            error_ = c.lastError().message;
        c.clearFilter();
        return ok;
    }
    // Calls fn(row, n) on every row whose text field, without trailing blanks, is key n
    // of `keys` (blank keys name no row): a walk over the table in stored order when the
    // keys stand for a good part of it, else the key ranges along the tag of that field,
    // which the database narrows by (then a key's rows in stored order). False on a fault.
    template <class Fn>
    bool eachKey(platform::Cursor& c, int field, const QString& tag, const KeyTexts& keys, Fn&& fn)
    {
        if (keys.size() == 0)
            return true;
        const bool walk = keys.size() * 4 >= c.count();
        c.setOrder(walk ? QString() : tag);
        LastKey last;
        auto visit = [&](const platform::RowView& r) {
            const qsizetype n = keyOf(keys, r, field, last);
            if (n >= 0)
                fn(r, n);
        };
        bool ok = true;
        if (walk) {
            ok = each(c, {}, visit);
        } else {
            for (const platform::RowFilter& f : RowFilters::keyRanges(field, keys.texts()))
                ok = ok && each(c, f, visit);
        }
        c.setOrder(QString());
        return ok;
    }
    // The same for keys in a list: fn(row).
    template <class Fn>
    bool eachKey(platform::Cursor& c, int field, const QString& tag, const QStringList& keys, Fn&& fn)
    {
        KeyTexts wanted;
        for (const QString& k : keys)
            if (const QStringView key = framework::TextUtil::trimBlanks(QStringView(k)); !key.isEmpty())
                wanted.add(key);
        return eachKey(c, field, tag, wanted, [&](const platform::RowView& r, qsizetype) { fn(r); });
    }
    const QString& error() const { return error_; }

    // Positions of fields of a table, looked up once.
    struct Fields {
        Fields(const platform::Cursor& c, std::initializer_list<const char16_t*> names);
        int operator[](int i) const { return at[i]; }
        QList<int> at;
    };
    // Reads only these fields of the table's rows from now on (the cursor then takes
    // no changes); false on a fault.
    bool readOnly(platform::Cursor& c, const Fields& fields);

private:
    // The text of the last row's key field and its number: the rows of a key often
    // follow each other, and one found again is not looked up.
    struct LastKey {
        QString stored;
        qsizetype n = -1;
        bool known = false;
    };
    // The number of the key the row's text field (without trailing blanks) is; -1: none.
    static qsizetype keyOf(const KeyTexts& keys, const platform::RowView& r, int field, LastKey& last);

    platform::DataSession session_;
    QString error_;
};

} // namespace interchange
