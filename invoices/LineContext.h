#pragma once
// What the rules of an invoice item need of the document around it: the invoice
// language and the price that the header's contract gives a service.

#include "platform/value/Decimal.h"

#include <QDate>
#include <QString>

namespace invoices {

class LineContext {
public:
    // A contract price in the document's currency.
    struct ContractPrice {
        // As converted, not yet rounded; 0 when no contract prices the service.
        platform::Decimal price;
        // The price is in the contract's currency because the bank's list of the
        // date has no rate for it.
        bool unconverted = false;
        QString currency;
        QString bank;
        QDate date;
    };

    virtual ~LineContext() = default;
    // The language of the item texts ("191" Croatian); empty for none.
    virtual QString language() const = 0;
    virtual ContractPrice contractPrice(const QString& service, const platform::Decimal& quantity,
                                        const QString& unit) = 0;
};

} // namespace invoices
