#pragma once
// A party of a VOLB shipment file as the mapping dialog sees it: the partner's own
// id and address, and our partner key for it once the clerk has given one.

#include <QString>

namespace shipments {

struct VolbParty {
    QString id;          // the partner's party id
    QString name;
    QString strandnum;   // street and number
    QString city;
    QString postcode;
    QString ctycode;     // country code
    QString ctyname;     // the file has none
    QString ourid;       // our partner key (skr_naziv)
    bool ok = false;
};

} // namespace shipments
