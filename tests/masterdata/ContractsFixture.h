#pragma once
// What the tests of the contract forms stand on: the schemes' fixture (the
// configuration rows, the currencies' and services' pickers, a few currencies, the
// services PRIJEVOZ and CARINJENJE), the partners' picker as a plain code list
// behind "UVOZNIK_ID" when no layer gave one, two partners, and contract items
// written as another workstation would.

#include "tests/masterdata/SchemesFixture.h"

namespace mdtest {

inline void prepareContracts(platform::Database& db)
{
    prepareSchemes(db);
    registerPicker(R"({"form": "imenik", "table": "imenik", "caption": "Imenik",
                       "boxes": [{"field": "skr_naziv"}, {"field": "naziv"}]})");
    lookupRow(db, "UVOZNIK_ID", "imenik");
    addRow(db, "imenik", {{"skr_naziv", "SAVA-UVOZ"}, {"naziv", "Sava uvoz d.o.o."}, {"sjedmje", "Zagreb"}});
    addRow(db, "imenik", {{"skr_naziv", "DRAVA-SPED"}, {"naziv", "Drava špedicija d.o.o."}});
}

// A saved item of the contract with its empty matrix; its uq_id.
inline QString addContractItem(platform::Database& db, const QString& contract, const char* tekst)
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
