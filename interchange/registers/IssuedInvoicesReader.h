#pragma once
// A run of the book of issued invoices through the engine: the invoice headers of
// the period, kinds and branch, their items by `id_parent` and the exemptions once,
// into IssuedInvoicesBook, and the book into the register cursor `knjizdfakt`.

#include "interchange/registers/IssuedInvoiceRow.h"
#include "interchange/registers/IssuedInvoicesBook.h"
#include "platform/db/DataSession.h"

#include <optional>

namespace interchange {

class IssuedInvoicesReader {
public:
    static inline const QString CursorAlias = QStringLiteral("knjizdfakt");

    // The empty register cursor of the window's opening, with a run's columns.
    static bool createCursor(platform::DataSession& session, QString* error = nullptr);
    // The book's rows by the criteria as given.
    static std::optional<QList<IssuedInvoiceRow>> read(platform::Database& db,
                                                       const IssuedInvoicesBook::Criteria& criteria,
                                                       QString* error = nullptr);
    // Reads the book, the branch being this database's id (trimmed), and puts its
    // rows into the register cursor of the session.
    static bool run(platform::DataSession& session, IssuedInvoicesBook::Criteria criteria, QString* error = nullptr);
};

} // namespace interchange
