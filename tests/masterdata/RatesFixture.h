#pragma once
// What the tests of the rate lists stand on: the shipped configuration rows, the
// pickers of currencies and banks (as plain code lists when no layer registered
// them), a few currencies and the bank "HNB", lists with their rates written as
// another workstation would, and a message sink that answers the questions.

#include "framework/forms/FormSetRegistry.h"
#include "framework/lookup/CodeListDescriptor.h"
#include "framework/lookup/CodeListFormSet.h"
#include "framework/messages/MessageSink.h"
#include "platform/db/ConfigRows.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QFile>

namespace mdtest {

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

inline void registerPicker(const char* json)
{
    QString error;
    const std::optional<framework::CodeListDescriptor> d = framework::CodeListDescriptor::parse(json, &error);
    ASSERT_TRUE(d) << error.toStdString();
    framework::FormSetRegistry& r = framework::FormSetRegistry::instance();
    if (!r.contains(d->form))
        r.add(d->form, [d = *d] { return new framework::CodeListFormSet(d); });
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
