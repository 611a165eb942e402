#pragma once
// The one-line address of a party from its NAD text: name, delivery street, (for the
// transport order the postcode,) and place, each trimmed, empty ones left out.

#include <QString>

namespace invoices {

class AddressText {
public:
    // "NAZIV+DOSTADR+DOSTMJE", joined by a blank.
    static QString deliveryNote(const QString& nad);
    // "NAZIV+DOSTADR+DOSTPB+DOSTMJE", joined by "; ".
    static QString transportOrder(const QString& nad);
};

} // namespace invoices
