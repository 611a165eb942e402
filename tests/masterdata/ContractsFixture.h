#pragma once
// What the tests of the contract forms stand on: the rate lists' ground (the shipped
// configuration rows, the currency picker, EUR, USD, HRK), the partner and service
// pickers as plain code lists with a few rows (until their own forms are there),
// and contract items written as another workstation would.

#include "tests/masterdata/RatesFixture.h"

namespace mdtest {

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

inline void prepareContracts(platform::Database& db)
{
    prepareRates(db);
    registerPicker(R"({"form": "imenik", "table": "imenik", "caption": "Imenik",
                       "boxes": [{"field": "skr_naziv"}, {"field": "naziv"}]})");
    registerPicker(R"({"form": "usluge", "table": "usluge", "caption": "Usluge",
                       "boxes": [{"field": "sifra"}, {"field": "tekst"}]})");
    lookupRow(db, "UVOZNIK_ID", "imenik");
    lookupRow(db, "USLUGA_ID", "usluge");
    addRow(db, "imenik", {{"skr_naziv", "SAVA-UVOZ"}, {"naziv", "Sava uvoz d.o.o."}, {"sjedmje", "Zagreb"}});
    addRow(db, "imenik", {{"skr_naziv", "DRAVA-SPED"}, {"naziv", "Drava špedicija d.o.o."}});
    addRow(db, "usluge", {{"sifra", "PRIJEVOZ"}, {"tekst", "Prijevoz"}});
    addRow(db, "usluge", {{"sifra", "CARINJENJE"}, {"tekst", "Carinjenje"}});
}

// A saved item of the contract with its empty matrix; its uq_id.
inline QString addItem(platform::Database& db, const QString& contract, const char* tekst)
{
    platform::DataSession s(db);
    const char* tables[] = {"ugo_sta", "ugo_val", "ugo_row", "ugo_col"};
    for (const char* t : tables) {
        EXPECT_TRUE(s.use(QString::fromLatin1(t), QString::fromLatin1(t)));
        s.cursor(QString::fromLatin1(t))->setBufferMode(5);
    }
    platform::Cursor& item = *s.cursor(u"ugo_sta");
    item.append();
    item.setValue(u"id_parent", contract);
    item.setValue(u"tekst", QString::fromUtf8(tekst));
    EXPECT_TRUE(masterdata::TariffMatrixBuilder::build(*s.cursor(u"ugo_val"), *s.cursor(u"ugo_row"),
                                                       *s.cursor(u"ugo_col"), item.value(u"uq_id").text()));
    EXPECT_TRUE(s.begin());
    for (const char* t : tables)
        EXPECT_TRUE(s.cursor(QString::fromLatin1(t))->commit()) << t;
    EXPECT_TRUE(s.commitTransaction());
    return item.value(u"uq_id").text().trimmed();
}

} // namespace mdtest
