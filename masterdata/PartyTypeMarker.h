#pragma once
// The party that pays a calculation line (schobr_s.tip_stranke, a charge line's
// marker) and the partner field of the shipment (pojpos_z) that names it:
// "#UVOZNIK#" id_uvoz, "#KORISNIK#" and "#PRIMATELJ#" id_koris, "#OTPREMNIK#"
// id_otpr, "#INOOTPREMNIK#" id_inootpr, "#POSILJALAC#" id_posilj. Any other value
// names no party.

#include <QStringList>

namespace masterdata {

class PartyTypeMarker {
public:
    // The partner field of the marker (blanks at its ends ignored); "" for none.
    static QString partnerField(const QString& marker);
    static QStringList markers();
};

} // namespace masterdata
