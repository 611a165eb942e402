/*
 * Builds row filters that can carry two forms of one condition: a test run on each row here, and a
 * condition for the database that keeps unwanted rows from being read. all joins several filters
 * form by form. chunks cleans a key list, and keyRanges builds on it to make filters with the
 * database form alone.
 */
#include "interchange/RowFilters.h"

#include "framework/procs/TextUtil.h"
#include "masterdata/NonVisualReader.h"

#include <QSet>
#include <algorithm>

using framework::TextUtil;
using platform::RowFilter;
using platform::RowView;
using platform::SqlCondition;
using platform::Value;

namespace interchange {

RowFilter RowFilters::textIn(int field, const QStringList& values)
{
    return masterdata::NonVisualReader::keyIn(field, values);
}

RowFilter RowFilters::dateBetween(int field, const QDate& from, const QDate& to)
{
    RowFilter f;
    f.test = [field, from, to](const RowView& r) {
        // A row with an empty or invalid date fails even before the bounds are compared.
        const QDate d = r.value(field).date();
        return d.isValid() && d >= from && d <= to;
    };
    if (from.isValid() && to.isValid() && from <= to) {
        auto sql = std::make_shared<SqlCondition>();
        sql->op = SqlCondition::Op::And;
        sql->terms.append(SqlCondition::compare(SqlCondition::Op::Ge, field, [from] { return Value(from); }));
        sql->terms.append(SqlCondition::compare(SqlCondition::Op::Le, field, [to] { return Value(to); }));
        f.sql = sql;
    } else {
        // Reached when a bound is invalid or the period is reversed, such as 5 March to 1 March.
        f.test = [](const RowView&) { return false; };
        // a condition no stored date meets, so that nothing is read
        f.sql = std::make_shared<SqlCondition>(
            SqlCondition::compare(SqlCondition::Op::Lt, field, [] { return Value(QDate(1, 1, 1)); }));
    }
    return f;
}

RowFilter RowFilters::logicalIs(int field, bool value)
{
    RowFilter f;
    f.test = [field, value](const RowView& r) { return r.value(field).logical() == value; };
    f.sql = std::make_shared<SqlCondition>(
        SqlCondition::compare(SqlCondition::Op::Eq, field, [value] { return Value(value); }));
    return f;
}

RowFilter RowFilters::textPrefix(int field, const QString& prefix)
{
    // This filter has neither a test nor a condition, so all skips it when joining.
    if (prefix.isEmpty())
        return {};
    RowFilter f;
    f.test = [field, prefix](const RowView& r) { return r.value(field).text().startsWith(prefix); };
    f.sql = std::make_shared<SqlCondition>(
        SqlCondition::compare(SqlCondition::Op::Prefix, field, [prefix] { return Value(prefix); }));
    return f;
}

RowFilter RowFilters::all(const QList<RowFilter>& filters)
{
    QList<platform::RowPredicate> tests;
    auto sql = std::make_shared<SqlCondition>();
    sql->op = SqlCondition::Op::And;
    // The two forms are gathered apart: a filter that lacks one adds nothing to that side, so the
    // joined database condition can let through rows that only the joined test turns away.
    for (const RowFilter& f : filters) {
        if (f.test)
            tests.append(f.test);
        if (f.sql)
            sql->terms.append(*f.sql);
    }
    RowFilter out;
    // With no tests the member stays unset, just as the condition does below when there are no
    // terms.
    if (!tests.isEmpty())
        out.test = [tests](const RowView& r) {
            for (const auto& t : tests)
                if (!t(r))
                    return false;
            return true;
        };
    if (!sql->terms.isEmpty())
        out.sql = sql;
    return out;
}

QList<QStringList> RowFilters::chunks(const QStringList& keys)
{
    QList<QStringList> out;
    QSet<QString> seen;
    for (const QString& k : keys) {
        // Trimming comes before the check for repeats, so "A1 " and "A1" count as one key, kept at
        // its first place.
        const QString key = TextUtil::trimBlanks(k);
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        // A new group starts only when a key needs it: 900 different keys give groups of 400, 400
        // and 100, and no keys give no group at all.
        if (out.isEmpty() || out.last().size() >= KeysPerQuery)
            out.append(QStringList());
        out.last().append(key);
    }
    return out;
}

QList<RowFilter> RowFilters::keyRanges(int field, const QStringList& keys)
{
    QStringList sorted;
    // chunks serves here only to trim the keys and drop repeats; its groups are joined again at
    // once.
    for (const QStringList& c : chunks(keys))
        sorted += c;
    // Each range is bounded by its first and last key, which are the lowest and highest only in a
    // sorted list.
    std::sort(sorted.begin(), sorted.end());
    QList<RowFilter> out;
    // 4500 keys give three ranges, of 2000, 2000 and 500 keys, since mid stops at the end of the
    // list.
    for (qsizetype from = 0; from < sorted.size(); from += KeysPerRange) {
        const QStringList part = sorted.mid(from, KeysPerRange);
        // The test stays unset: a range from "A1" to "A5" also lets "A3" through, wanted or not.
        RowFilter f;
        auto sql = std::make_shared<SqlCondition>();
        sql->op = SqlCondition::Op::And;
        const QString first = part.first(), last = part.last();
        sql->terms.append(SqlCondition::compare(SqlCondition::Op::Ge, field, [first] { return Value(first); }));
        sql->terms.append(SqlCondition::compare(SqlCondition::Op::Le, field, [last] { return Value(last); }));
        f.sql = sql;
        out.append(f);
    }
    return out;
}

} // namespace interchange
