#pragma once
// Master data for the shipment tests on the engine, committed as another
// workstation would: a euro contract with its matrix, a rate list, a scheme,
// services with their tariffs and exemptions.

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
    mdtest::saveContract(db, ozn, customer, countries, service, "#BTO# >= 0",
                         {{"#KG# <= 100", "#IZNOS# + #VRIJEDNOST# / 100", "55"},
                          {"#KG# <= 1000", "#IZNOS# * #KG# / 100", "12"}});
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
