#pragma once
// What the tests of the calculation schemes stand on: the rate lists' fixture (the
// configuration rows, the currencies' picker and a few currencies), the services'
// picker as a plain code list behind the lookup "USLUGA_ID" when no layer gave
// them, two services, and schemes with their items written as another
// workstation would.

#include "tests/masterdata/RatesFixture.h"

namespace mdtest {

inline void prepareSchemes(platform::Database& db)
{
    prepareRates(db);
    registerPicker(R"({"form": "usluge", "table": "usluge", "caption": "Usluge",
                       "boxes": [{"field": "sifra"}, {"field": "tekst"}]})");
    lookupRow(db, "USLUGA_ID", "usluge");
    addRow(db, "usluge", {{"sifra", "PRIJEVOZ"}, {"tekst", "Prijevoz"}});
    addRow(db, "usluge", {{"sifra", "CARINJENJE"}, {"tekst", "Carinsko posredovanje"}});
}

inline QString addScheme(platform::Database& db, const char* mark)
{
    return addRow(db, "schobr_z", {{"ozn_scheme", mark}});
}

inline QString addItem(platform::Database& db, const QString& scheme, const char* service, int way, const char* amount)
{
    return addRow(db, "schobr_s", {{"uq_idschobr", scheme}, {"ozn_stavke", service}, {"tip_stranke", "#UVOZNIK#"},
                                   {"obr_type", way}, {"osn_izn", dec(amount)}});
}

} // namespace mdtest
