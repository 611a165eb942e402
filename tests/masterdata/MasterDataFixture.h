#pragma once
// Rows for the tests of the calculators and providers, committed as another
// workstation would: each through a data session of its own.

#include "platform/db/DataSession.h"

#include <gtest/gtest.h>

#include <utility>

namespace mdtest {

using Fields = QList<std::pair<const char*, platform::Value>>;

// Appends and commits a row; its uq_id.
inline QString addRow(platform::Database& db, const char* table, const Fields& fields)
{
    platform::DataSession s(db);
    const QString t = QString::fromLatin1(table);
    EXPECT_TRUE(s.use(t, t)) << table;
    platform::Cursor* c = s.cursor(t);
    if (!c)
        return QString();
    c->setBufferMode(5);
    EXPECT_TRUE(c->append()) << table;
    for (const auto& [name, value] : fields)
        EXPECT_TRUE(c->setValue(QString::fromLatin1(name), value)) << table << "." << name;
    const QString id = c->value(u"uq_id").text().trimmed();
    EXPECT_TRUE(c->commit()) << table << ": " << c->lastError().message.toStdString();
    return id;
}

inline platform::Decimal dec(const char* s)
{
    return *platform::Decimal::parse(QString::fromLatin1(s));
}

} // namespace mdtest
