#pragma once
// A run of the arrivals book through the engine: the received consolidated and
// single shipment headers of the period, their single shipments by the arrival
// link, into ArrivalsBook, and the book into the register cursor `knjprisp`.

#include "interchange/registers/ArrivalsRow.h"
#include "platform/db/DataSession.h"

#include <optional>

namespace interchange {

class ArrivalsReader {
public:
    static inline const QString CursorAlias = QStringLiteral("knjprisp");

    // The empty register cursor of the window's opening, with a run's columns.
    static bool createCursor(platform::DataSession& session, QString* error = nullptr);
    // The book's rows of the period (both days included).
    static std::optional<QList<ArrivalsRow>> read(platform::Database& db, const QDate& from, const QDate& to,
                                                  QString* error = nullptr);
    // Reads the book and puts its rows into the register cursor of the session.
    static bool run(platform::DataSession& session, const QDate& from, const QDate& to, QString* error = nullptr);
};

} // namespace interchange
