#pragma once
// What the tests of the rate lists stand on: the shipped configuration rows, the
// pickers of currencies and banks (as plain code lists when no layer registered
// them), a few currencies and the bank "HNB", lists with their rates written as
// another workstation would, and a message sink that answers the questions.

#include "framework/forms/FormSetRegistry.h"
#include "framework/lookup/CodeListDescriptor.h"
#include "framework/lookup/CodeListFormSet.h"
#include "platform/db/ConfigRows.h"
#include "tests/masterdata/MasterDataFixture.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QProcess>

namespace mdtest {

inline void registerPicker(const char* json)
{
    QString error;
    const std::optional<framework::CodeListDescriptor> d = framework::CodeListDescriptor::parse(json, &error);
    ASSERT_TRUE(d) << error.toStdString();
    framework::FormSetRegistry& r = framework::FormSetRegistry::instance();
    if (!r.contains(d->form))
        r.add(d->form, [d = *d] { return new framework::CodeListFormSet(d); });
}

// The worker "change-field" of a second process (testsupport::registerWorker), args:
// the database config, a table, the uq_id of a row, a number field and its new
// value; the row written and committed as another workstation would. 0 when done.
inline int changeField(const QStringList& a)
{
    platform::EngineError e;
    auto db = platform::Database::open(testsupport::TestDatabase::configFromText(a.value(0)),
                                       testsupport::catalogWith({}), &e);
    if (!db)
        return 2;
    platform::DataSession s(*db);
    if (!s.use(a.value(1), a.value(1)))
        return 3;
    platform::Cursor& c = *s.cursor(a.value(1));
    c.setBufferMode(5);
    for (c.goTop(); !c.eof(); c.skip())
        if (c.value(u"uq_id").text().trimmed() == a.value(2)) {
            c.setValue(a.value(3), platform::Value(*platform::Decimal::parse(a.value(4))));
            return c.commit() ? 0 : 4;
        }
    return 5;
}

// Runs the worker "change-field" in a second process (registered by the test); its exit code.
inline int changeInAnotherProcess(testsupport::TestDatabase& tdb, const char* table, const QString& uqId,
                                  const char* field, const char* value)
{
    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(testsupport::selfExecutable(),
                 {QStringLiteral("--worker"), QStringLiteral("change-field"), tdb.configText(), QString::fromLatin1(table),
                  uqId, QString::fromLatin1(field), QString::fromLatin1(value)});
    if (!worker.waitForFinished(60000))
        return -1;
    return worker.exitCode();
}

// A lookup row, unless the shipped rows have one of that id.
inline void lookupRow(platform::Database& db, const char* id, const char* form)
{
    platform::DataSession s(db);
    s.use(QStringLiteral("lookup"), QStringLiteral("lookup"));
    platform::Cursor& c = *s.cursor(u"lookup");
    for (c.goTop(); !c.eof(); c.skip())
        if (c.value(u"lookup_id").text().trimmed() == QLatin1String(id))
            return;
    addRow(db, "lookup", {{"lookup_id", id}, {"formsetname", form}});
}

// The configuration rows, the pickers, EUR, USD, HRK and the banks HNB and PBZ.
inline void prepareRates(platform::Database& db)
{
    QString error;
    ASSERT_GE(platform::ConfigRows::apply(db, QStringLiteral(":/data/rows"), &error), 0) << error.toStdString();
    registerPicker(R"({"form": "valute", "table": "valuta", "caption": "Valute",
                       "boxes": [{"field": "sifra"}, {"field": "tekst"}, {"field": "imeval"}]})");
    registerPicker(R"({"form": "banke", "table": "banke", "caption": "Banke",
                       "boxes": [{"field": "sifra"}, {"field": "tekst"}]})");
    for (const auto& [sifra, tekst] : {std::pair{"191", "HRK"}, {"978", "EUR"}, {"840", "USD"}})
        addRow(db, "valuta", {{"sifra", sifra}, {"tekst", tekst}});
    addRow(db, "banke", {{"sifra", "HNB"}, {"tekst", "Hrvatska narodna banka"}});
    addRow(db, "banke", {{"sifra", "PBZ"}, {"tekst", "Privredna banka"}});
}

inline QString addList(platform::Database& db, const char* bank, const char* number, const QDate& date)
{
    return addRow(db, "teclist", {{"id_banke", bank}, {"brliste", number}, {"datum", date}, {"cid_val", "HRK"},
                                  {"nid_val", "191"}});
}

inline QString addRate(platform::Database& db, const QString& list, const char* nid, const char* cid, const char* rate,
                       int unit = 1)
{
    return addRow(db, "tecaji", {{"id_liste", list}, {"nid_val", nid}, {"cid_val", cid}, {"jedinica", unit},
                                 {"stecaj", dec(rate)}, {"ktecaj", dec(rate)}, {"ptecaj", dec(rate)}});
}

// The demo rows of one table (data/demo), as the demo tool adds them.
inline void addDemo(platform::Database& db, const char* table)
{
    QFile f(QStringLiteral(SOURCE_DIR "/data/demo/%1.json").arg(QString::fromLatin1(table)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << table;
    QString error;
    ASSERT_GE(platform::ConfigRows::applyFile(db, f.readAll(), &error), 0) << error.toStdString();
}

} // namespace mdtest
