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

// The shipment tables with the fields the shipment provider relies on.
inline QStringList shipmentTables()
{
    return {QStringLiteral(R"J({"name": "zbpos_z", "fields": [
        {"name": "uq_id", "type": "C", "width": 10, "default": "NEWID()"},
        {"name": "item_id", "type": "C", "width": 10}, {"name": "oper_id", "type": "C", "width": 6},
        {"name": "oper_sign", "type": "N", "width": 2}, {"name": "logstatcode", "type": "C", "width": 3},
        {"name": "pozicija", "type": "C", "width": 20}, {"name": "inosped_pozicija", "type": "C", "width": 20},
        {"name": "datum_izrade", "type": "D"}, {"name": "prev_tx", "type": "M"}],
        "tags": [{"name": "uq_id", "key": "uq_id"}]})J"),
            QStringLiteral(R"J({"name": "pojpos_z", "fields": [
        {"name": "uq_id", "type": "C", "width": 10, "default": "NEWID()"},
        {"name": "uq_iduzbpos", "type": "C", "width": 10}, {"name": "uq_idizbpos", "type": "C", "width": 10},
        {"name": "item_id", "type": "C", "width": 10}, {"name": "oper_id", "type": "C", "width": 6},
        {"name": "id_pojpos", "type": "C", "width": 20}, {"name": "id_uvoz", "type": "C", "width": 40},
        {"name": "inosped_pozicija", "type": "C", "width": 20}, {"name": "brutto", "type": "N", "width": 12, "decimals": 2},
        {"name": "fakvripos", "type": "M"}, {"name": "obracun", "type": "M"}],
        "tags": [{"name": "uq_id", "key": "uq_id"}, {"name": "id_pojpos", "key": "id_pojpos"}]})J")};
}

} // namespace mdtest
