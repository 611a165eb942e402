#pragma once
// Master data for the shipment tests on the engine, committed as another
// workstation would: a euro contract with its matrix, a rate list, a scheme,
// services with their tariffs and exemptions.

#include "masterdata/TariffMatrixBuilder.h"
#include "tests/masterdata/MasterDataFixture.h"

namespace shiptest {

using mdtest::addRow;
using mdtest::dec;

// A rate list of the bank in kuna and its rates ("978 EUR 7.5" ...).
inline QString addRateList(platform::Database& db, const QDate& date,
                           const QList<std::tuple<const char*, const char*, const char*>>& rates)
{
    const QString list = addRow(db, "teclist", {{"id_banke", "HNB"}, {"brliste", "1"}, {"datum", date},
                                                {"cid_val", "HRK"}, {"nid_val", "191"}});
    for (const auto& [nid, cid, rate] : rates)
        addRow(db, "tecaji", {{"id_liste", list}, {"nid_val", nid}, {"cid_val", cid}, {"jedinica", 1},
                              {"stecaj", dec(rate)}});
    return list;
}

// A scheme and its items: service, amount, marker, kind (1 fixed, 2 by contract).
inline void addScheme(platform::Database& db, const char* mark,
                      const QList<std::tuple<const char*, const char*, const char*, int>>& items)
{
    const QString id = addRow(db, "schobr_z", {{"ozn_scheme", mark}});
    for (const auto& [service, amount, marker, kind] : items)
        addRow(db, "schobr_s", {{"uq_idschobr", id}, {"ozn_stavke", service}, {"osn_izn", dec(amount)},
                                {"tip_stranke", marker}, {"obr_type", kind}});
}

// A saved contract in euros of the customer ("" general) for the countries, its one
// item pricing the service in zone 01 by the rows "#KG# <= 100" (55 + #VRIJEDNOST# /
// 100) and "#KG# <= 1000" (#IZNOS# * #KG# / 100, 12).
inline void saveEuroContract(platform::Database& db, const char* ozn, const char* customer, const char* countries,
                             const char* service)
{
    platform::DataSession s(db);
    const char* tables[] = {"ugo_zagl", "ugo_sta", "ugo_val", "ugo_row", "ugo_col"};
    for (const char* t : tables) {
        ASSERT_TRUE(s.use(QString::fromLatin1(t), QString::fromLatin1(t)));
        s.cursor(QString::fromLatin1(t))->setBufferMode(5);
    }
    platform::Cursor& h = *s.cursor(u"ugo_zagl");
    h.append();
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
    ASSERT_TRUE(masterdata::TariffMatrixBuilder::build(val, row, col, item.value(u"uq_id").text()));
    col.goTop();
    col.setValue(u"sifra", QString::fromLatin1(service));
    col.setValue(u"sel_rules", QStringLiteral("#BTO# >= 0"));
    const char* rules[][3] = {{"#KG# <= 100", "#IZNOS# + #VRIJEDNOST# / 100", "55"},
                              {"#KG# <= 1000", "#IZNOS# * #KG# / 100", "12"}};
    val.goTop();
    row.goTop();
    for (const auto& r : rules) {
        val.setValue(u"iznos01", dec(r[2]));
        row.setValue(u"sel_rules", QString::fromUtf8(r[0]));
        row.setValue(u"calc_formula", QString::fromUtf8(r[1]));
        val.skip();
        row.skip();
    }
    ASSERT_TRUE(s.begin());
    for (const char* t : tables)
        ASSERT_TRUE(s.cursor(QString::fromLatin1(t))->commit()) << t;
    ASSERT_TRUE(s.commitTransaction());
}

// Services "6" and "13" on a 25 % tariff, "13" wholly exempt for its tax type; "7"
// on a tariff that is not in the list; "8" exempt for another tax type only.
inline void addTaxedServices(platform::Database& db)
{
    addRow(db, "por_tarifa", {{"sifra", "PDV25"}, {"sifra_por", "PDV"}, {"stopa", 25}});
    addRow(db, "osl_dav", {{"sifra", "IZVOZ"}, {"osl_dav", "PDV       /100,00/            0,00/\r"}});
    addRow(db, "osl_dav", {{"sifra", "DRUGI"}, {"osl_dav", "PP        / 50,00/            0,00/\r"}});
    addRow(db, "usluge", {{"sifra", "6"}, {"por_tar", "PDV25"}});
    addRow(db, "usluge", {{"sifra", "13"}, {"por_tar", "PDV25"}, {"id_porosl", "IZVOZ"}});
    addRow(db, "usluge", {{"sifra", "7"}, {"por_tar", "NEMA"}});
    addRow(db, "usluge", {{"sifra", "8"}, {"por_tar", "PDV25"}, {"id_porosl", "DRUGI"}});
}

} // namespace shiptest
