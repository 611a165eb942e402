#pragma once
// Rows for the tests of the calculators, providers and forms, committed as another
// workstation would: each through a data session of its own; what a table holds,
// read so; a message sink that answers the questions.

#include "framework/messages/MessageSink.h"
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

// A field of the table's first row as another workstation reads it, as it is
// stored (memo rows byte for byte).
inline QString firstStored(platform::Database& db, const char* table, const char* field)
{
    platform::DataSession s(db);
    const QString t = QString::fromLatin1(table);
    EXPECT_TRUE(s.use(t, t)) << table;
    platform::Cursor& c = *s.cursor(t);
    c.goTop();
    const platform::Value v = c.value(QString::fromLatin1(field));
    return v.isText() ? v.text() : s.settings().toText(v);
}

// Answers every message box with `answer` (6 "Da", 7 "Ne") and keeps what it said.
class AnsweringSink : public framework::MessageSink {
public:
    int messageBox(const QString& text, int type, const QString& title) override
    {
        MessageSink::messageBox(text, type, title);
        return answer;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Entry& e : entries())
            out << e.text;
        return out;
    }
    int answer = 7;
};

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
