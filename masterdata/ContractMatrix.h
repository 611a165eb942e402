#pragma once
// A customer contract as values: its header and its items, each item with its zone
// columns (ordered by col_index) and its tariff rows (in stored order), every rule
// and formula parsed once. The TariffMatrix cell of tariff row r and zone zz is
// rows[r].iznos[zz - 1].

#include "masterdata/ContractFormula.h"

#include <QList>
#include <array>

namespace masterdata {

struct ContractHeader {
    QString uq_id;
    QString ozn_ugo;
    QString id_kupca;     // blank: a general contract
    QString cdrzlist;     // the countries it is valid for; blank: every country
    QString nid_val;
    QString cid_val;
    platform::Decimal lademkg;   // kg per loading metre
    platform::Decimal volkg;     // kg per cubic metre
};

struct ZoneColumn {
    QString col_index;    // "01" .. "10"
    QString sifra;        // the service it prices
    ContractFormula rule;
};

struct TariffRow {
    std::array<platform::Decimal, 10> iznos;
    ContractFormula rule;
    ContractFormula formula;
};

struct ContractItem {
    QList<ZoneColumn> columns;
    QList<TariffRow> rows;
};

struct ContractMatrix {
    ContractHeader header;
    QList<ContractItem> items;
};

// A contract that the search may choose: its header and the services its zone
// columns price.
struct ContractCandidate {
    ContractHeader header;
    QStringList services;
};

} // namespace masterdata
