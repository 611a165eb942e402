#pragma once
// The print forms a foreign-currency invoice offers: its own print form follows the
// transport that the position's first character tells (3 or 4 air, 7 sea).

#include <QString>

namespace invoices {

class PrintFormList {
public:
    // The ";"-list with "SDEVFAKT" replaced by "SDEVFAKTAVIO" or "SDEVFAKTBROD" by the
    // first character of the position (leading blanks ignored); every other id, and
    // the list for any other position, stay as they are.
    static QString forPosition(const QString& list, const QString& pozicija);
};

} // namespace invoices
