/*
 * Opens tables in a session of its own and builds row filters on their text fields. open() records
 * an alias once its table is open; cursor() answers just for recorded aliases, and release(),
 * which the destructor also runs, closes them from the end of that record. A filter pairs a test
 * run on the row with an SQL condition over the same set of values.
 */
#include "masterdata/NonVisualReader.h"

#include "framework/procs/DataFunc.h"
#include "framework/procs/TextUtil.h"

#include <QSet>

using framework::DataFunc;
using framework::TextUtil;
using platform::RowFilter;
using platform::SqlCondition;
using platform::Value;

namespace masterdata {

NonVisualReader::NonVisualReader(platform::Database& db) : session_(db, platform::SessionSettings::setBlock())
{
}

NonVisualReader::~NonVisualReader()
{
    release();
}

void NonVisualReader::release()
{
    while (!opened_.isEmpty())
        DataFunc::DBCloseAlias(session_, opened_.takeLast());
}

platform::Cursor* NonVisualReader::open(const QString& table, const QString& alias)
{
    if (!DataFunc::DBOpenAlias(session_, QStringLiteral("data!") + table, alias))
        return nullptr;
    opened_.append(alias);
    platform::Cursor* c = session_.cursor(alias);
    c->setOrder(QString());
    return c;
}

platform::Cursor* NonVisualReader::cursor(const QString& alias) const
{
    return opened_.contains(alias) ? session_.cursor(alias) : nullptr;
}

RowFilter NonVisualReader::keyEquals(int field, const QString& value)
{
    return keyIn(field, {value});
}

RowFilter NonVisualReader::keyIn(int field, const QStringList& values)
{
    QSet<QString> wanted;
    auto sql = std::make_shared<SqlCondition>();
    sql->op = SqlCondition::Op::Or;
    for (const QString& v : values) {
        // Trimming comes before the duplicate check, so "A" and " A " give one term.
        const QString key = TextUtil::trimBlanks(v);
        if (wanted.contains(key))
            continue;
        wanted.insert(key);
        sql->terms.append(SqlCondition::compare(SqlCondition::Op::Eq, field, [key] { return Value(key); }));
    }
    RowFilter f;
    f.test = [field, wanted](const platform::RowView& r) {
        // The stored value loses blanks at its end alone: a field holding " A" does not match "A".
        return wanted.contains(TextUtil::rtrimBlanks(r.value(field).text()));
    };
    // Without values there is no SQL condition and the test rejects each row. A single blank value
    // still counts and finds blank fields.
    if (!wanted.isEmpty()) {
        f.sql = sql;
        f.sqlExact = [] { return true; }; // stored right-trimmed, compared as the predicate does
    }
    return f;
}

} // namespace masterdata

namespace masterdata {

QString NonVisualReader::text(const platform::Cursor& c, QStringView field)
{
    return TextUtil::rtrimBlanks(c.value(field).text());
}

} // namespace masterdata
