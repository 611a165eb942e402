#pragma once
// The rate of an invoice currency: kuna per unit of the currency on the newest list
// of a bank dated on or before the invoice date (the list's own currency is 1);
// nothing without such a list or without a row for the currency on it.

#include "platform/value/Value.h"

#include <optional>

namespace platform {
class Database;
}

namespace invoices {

class InvoiceRate {
public:
    static std::optional<platform::Decimal> of(platform::Database& db, const QString& bank, const QDate& date,
                                               const QString& nid, const QString& cid);
    // What the clerk is told when there is none.
    static QString missing(const QString& cid, const QString& bank, const QDate& date);
};

} // namespace invoices
