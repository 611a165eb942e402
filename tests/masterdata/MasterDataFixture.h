#pragma once
// Rows for the tests of the calculators and providers, committed as another
// workstation would: each through a data session of its own.

#include "masterdata/TariffMatrixBuilder.h"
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

// One tariff row of a contract item: selection rule, price formula, amount in zone 01.
struct TariffRow {
    const char* rule;
    const char* formula;
    const char* amount;
};

// A saved contract in euros (300 kg a loading metre) of the customer ("" general)
// for the countries, its one item pricing the service in zone 01 under the column
// rule by the rows given; its uq_id.
inline QString saveContract(platform::Database& db, const char* ozn, const char* customer, const char* countries,
                            const char* service, const char* columnRule, const QList<TariffRow>& rows)
{
    platform::DataSession s(db);
    const char* tables[] = {"ugo_zagl", "ugo_sta", "ugo_val", "ugo_row", "ugo_col"};
    for (const char* t : tables) {
        EXPECT_TRUE(s.use(QString::fromLatin1(t), QString::fromLatin1(t)));
        s.cursor(QString::fromLatin1(t))->setBufferMode(5);
    }
    platform::Cursor& h = *s.cursor(u"ugo_zagl");
    h.append();
    h.setValue(u"item_id", QStringLiteral("SPEDUGOIZL"));
    h.setValue(u"ozn_ugo", QString::fromLatin1(ozn));
    h.setValue(u"id_kupca", QString::fromLatin1(customer));
    h.setValue(u"cdrzlist", QString::fromLatin1(countries));
    h.setValue(u"cid_val", QStringLiteral("EUR"));
    h.setValue(u"nid_val", QStringLiteral("978"));
    h.setValue(u"lademkg", dec("300"));
    platform::Cursor& item = *s.cursor(u"ugo_sta");
    item.append();
    item.setValue(u"id_parent", h.value(u"uq_id"));
    platform::Cursor& val = *s.cursor(u"ugo_val");
    platform::Cursor& row = *s.cursor(u"ugo_row");
    platform::Cursor& col = *s.cursor(u"ugo_col");
    EXPECT_TRUE(masterdata::TariffMatrixBuilder::build(val, row, col, item.value(u"uq_id").text()));
    col.goTop();
    col.setValue(u"sifra", QString::fromLatin1(service));
    col.setValue(u"sel_rules", QString::fromUtf8(columnRule));
    val.goTop();
    row.goTop();
    for (const TariffRow& r : rows) {
        val.setValue(u"iznos01", dec(r.amount));
        row.setValue(u"sel_rules", QString::fromUtf8(r.rule));
        row.setValue(u"calc_formula", QString::fromUtf8(r.formula));
        val.skip();
        row.skip();
    }
    EXPECT_TRUE(s.begin());
    for (const char* t : tables)
        EXPECT_TRUE(s.cursor(QString::fromLatin1(t))->commit()) << t;
    EXPECT_TRUE(s.commitTransaction());
    return h.value(u"uq_id").text();
}

} // namespace mdtest
