#pragma once
// The rows of the shipment tables as another workstation sees them: a field of the
// row of a key (numbers as the clerk reads them), a change committed there, the
// number of rows.

#include "platform/db/DataSession.h"

#include <gtest/gtest.h>

namespace shiptest {

// A field of the cursor's current row as text; "<none>" for no row.
inline QString rowField(const platform::Cursor* c, const char* name)
{
    if (!c || c->eof())
        return QStringLiteral("<none>");
    const platform::Value v = c->value(QString::fromLatin1(name));
    return v.isText() ? v.text().trimmed() : c->session().settings().toText(v).trimmed();
}

// A field of the row of that key as another workstation reads it; "<none>" for no row.
inline QString storedField(platform::Database& db, const char* table, const QString& uqId, const char* name)
{
    platform::DataSession s(db);
    const QString t = QString::fromLatin1(table);
    s.use(t, t);
    platform::Cursor& c = *s.cursor(t);
    for (c.goTop(); !c.eof(); c.skip())
        if (c.value(u"uq_id").text().trimmed() == uqId.trimmed())
            return rowField(&c, name);
    return QStringLiteral("<none>");
}

// Another workstation changes a field of the row of that key and commits it.
inline void commitElsewhere(platform::Database& db, const char* table, const QString& uqId, const char* name,
                            const platform::Value& value)
{
    platform::DataSession other(db);
    const QString t = QString::fromLatin1(table);
    other.use(t, t);
    platform::Cursor& c = *other.cursor(t);
    for (c.goTop(); !c.eof() && c.value(u"uq_id").text().trimmed() != uqId.trimmed(); c.skip()) {
    }
    ASSERT_FALSE(c.eof()) << uqId.toStdString();
    ASSERT_TRUE(c.setValue(QString::fromLatin1(name), value));
    ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
}

inline qint64 rowCount(platform::Database& db, const char* table)
{
    platform::DataSession s(db);
    const QString t = QString::fromLatin1(table);
    s.use(t, t);
    return s.cursor(t)->count();
}

} // namespace shiptest
