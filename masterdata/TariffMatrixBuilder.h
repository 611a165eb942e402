#pragma once
// The TariffMatrix of a new contract item, appended to the buffers of the open
// contract tables: 60 tariff rows (ugo_val), each followed at once by its rule row
// (ugo_row, id_parent the tariff row's uq_id), then 10 zone columns (ugo_col) with
// col_index "01".."10" and col_name "ZONA01".."ZONA10". Names, amounts, services,
// rules and formulas stay empty. The rows stay pending until the caller commits or
// reverts them.

#include "platform/db/Cursor.h"

namespace masterdata {

class TariffMatrixBuilder {
public:
    static constexpr int TariffRows = 60;
    static constexpr int ZoneColumns = 10;

    static QString zoneIndex(int zone);   // "01"
    static QString zoneName(int zone);    // "ZONA01"

    // False, with the failing cursor's error in `error`, when an append is refused.
    static bool build(platform::Cursor& ugoVal, platform::Cursor& ugoRow, platform::Cursor& ugoCol,
                      const QString& itemId, platform::EngineError* error = nullptr);
};

} // namespace masterdata
