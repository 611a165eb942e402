#pragma once
// The partner provider: RecordProvider over imenik, keyed by skr_naziv. UzmiObjekt
// gives the active partner's row, one member per field (memo fields included), or a
// record without members when no partner is active.

#include "masterdata/RecordProvider.h"

namespace masterdata {

class DPImenik : public RecordProvider {
public:
    explicit DPImenik(platform::Database& db);
    platform::Record UzmiObjekt();
};

} // namespace masterdata
