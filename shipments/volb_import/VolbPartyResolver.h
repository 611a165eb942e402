#pragma once
// Who gives our partner key for a party the mapping does not know: the mapping
// dialog, or a stand-in in the tests.

#include "shipments/volb_import/VolbParty.h"

namespace shipments {

class VolbPartyResolver {
public:
    virtual ~VolbPartyResolver() = default;
    // Fills party.ourid and sets party.ok when the clerk confirmed.
    virtual void resolve(VolbParty& party) = 0;
};

} // namespace shipments
