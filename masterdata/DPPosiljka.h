#pragma once
// The shipment provider: RecordProvider over pojpos_z (alias zapisi), keyed by the
// shipment mark id_pojpos, with its header table zbpos_z (alias zapisi_zagl).
// UzmiObjekt gives the shipment merged with its header: every field of the header
// (the received link uq_iduzbpos when it is set, else the dispatch link
// uq_idizbpos), then every field of the shipment that the header lacks, then
// pozicija_kupca holding the shipment's own inosped_pozicija. A record without
// members when no shipment is active or its header is missing.

#include "masterdata/RecordProvider.h"

namespace masterdata {

class DPPosiljka : public RecordProvider {
public:
    explicit DPPosiljka(platform::Database& db);
    platform::Record UzmiObjekt();
};

} // namespace masterdata
