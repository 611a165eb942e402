#pragma once
// The partner directory (imenik) and the delivery addresses (dostadr): code lists
// whose boxes carry rules. A seat value accepted in a box fills the matching
// business-premises box while that one is empty; a country code accepted from a
// pick of the countries list brings the country's name along.

#include "framework/lookup/CodeListFormSet.h"

namespace masterdata {

class PartnerFormSet : public framework::CodeListFormSet {
    Q_OBJECT
public:
    struct FieldPair {
        QString seat;
        QString premises;
    };
    // The seat's fields and the premises' fields they fill, in form order.
    static const QList<FieldPair>& seatToPremises();

    using CodeListFormSet::CodeListFormSet;

protected:
    QWidget* newbox(const Box& box, Kind kind, QWidget* parent) override;

private:
    // The premises box takes the seat's value when it is empty and the value is not.
    void fillpremises(const QString& premises, const platform::Value& seat);
    // The country name of a pick: the column "IMEDRZ" of the result set.
    void takecountryname(const framework::ValueArray& result);
};

} // namespace masterdata
