/*
 * Sets up a test database with the two tables defined in the JSON below and one data session over
 * it, made when first asked for. A test opens a cursor, fills it with seed and reads it back with
 * walk or walkBack, which boil the rows down to trimmed "broj" texts, so order and visibility
 * compare as plain string lists. Cursors opened through open belong to that one session.
 */
#pragma once
// A header table and an item table for the engine's tests.

#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace enginetest {

inline const char* HeaderJson = R"J({
  "name": "hdr", "caption": "Zaglavlja",
  "fields": [
    {"name": "uq_id", "type": "C", "width": 10, "default": "NEWID()"},
    {"name": "broj", "type": "C", "width": 10, "caption": "Broj"},
    {"name": "naziv", "type": "C", "width": 30},
    {"name": "iznos", "type": "N", "width": 12, "decimals": 2},
    {"name": "datum", "type": "D"},
    {"name": "aktivan", "type": "L", "default": ".T."},
    {"name": "kolicina", "type": "I"},
    {"name": "vrijeme", "type": "T"},
    {"name": "napomena", "type": "M"}
  ],
  "tags": [{"name": "broj", "key": "broj"}, {"name": "naziv", "key": "UPPER(naziv)"},
           {"name": "iznosd", "key": "iznos", "descending": true}, {"name": "uq_id", "key": "uq_id"}]
})J";

// The tag sorts items by parent and then by number: STR pads rbr to four characters, so 2 is keyed
// as three spaces and a 2 and comes before 10.
inline const char* ItemJson = R"J({
  "name": "stavka",
  "fields": [
    {"name": "uq_id", "type": "C", "width": 10, "default": "NEWID()"},
    {"name": "id_parent", "type": "C", "width": 10},
    {"name": "rbr", "type": "N", "width": 4},
    {"name": "opis", "type": "C", "width": 20},
    {"name": "iznos", "type": "N", "width": 12, "decimals": 2}
  ],
  "tags": [{"name": "parent", "key": "id_parent+STR(rbr,4)"}]
})J";

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : tdb({QString::fromUtf8(HeaderJson), QString::fromUtf8(ItemJson)}) {}

    platform::DataSession& session()
    {
        if (!session_)
            session_ = std::make_unique<platform::DataSession>(tdb.db());
        return *session_;
    }
    // The table's name serves as its alias too. Buffer mode 5 lets several appended rows wait for
    // one commit, as seed needs.
    platform::Cursor& open(const QString& table, int mode = 5)
    {
        EXPECT_TRUE(session().use(table, table)) << session().lastError().message.toStdString();
        platform::Cursor* c = session().cursor(table);
        c->setBufferMode(mode);
        return *c;
    }
    // Appends and commits rows: broj, naziv, iznos (text with decimal point).
    void seed(platform::Cursor& c, const QList<std::tuple<QString, QString, QString>>& rows)
    {
        // A failed ASSERT_ returns from seed only; the calling test goes on.
        for (const auto& [broj, naziv, iznos] : rows) {
            ASSERT_TRUE(c.append());
            ASSERT_TRUE(c.setValue(u"broj", broj));
            ASSERT_TRUE(c.setValue(u"naziv", naziv));
            ASSERT_TRUE(c.setValue(u"iznos", *platform::Decimal::parse(iznos)));
        }
        ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
    }
    static QString text(const platform::Cursor& c, QStringView f) { return c.value(f).text().trimmed(); }
    // The "broj" of every visible row from the top.
    static QStringList walk(platform::Cursor& c)
    {
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip())
            out << text(c, u"broj");
        return out;
    }
    static QStringList walkBack(platform::Cursor& c)
    {
        QStringList out;
        c.goBottom();
        // The bof check ends the walk when skip(-1) passes the first row.
        while (!c.eof() && !c.bof()) {
            out << text(c, u"broj");
            c.skip(-1);
        }
        return out;
    }

    // Declared ahead of session_, so the session is destroyed before the database it was made
    // from.
    testsupport::TestDatabase tdb;
    std::unique_ptr<platform::DataSession> session_;
};

} // namespace enginetest
