#pragma once
// The in-memory cursor a register window prints: made with the register's columns
// when the window opens, refilled by every run.

#include "platform/db/DataSession.h"
#include "platform/value/Value.h"

#include <QList>

namespace interchange {

class RegisterCursor {
public:
    // Makes the empty cursor (replacing one of that alias); false with the reason.
    static bool create(platform::DataSession& session, const QString& alias, const QList<platform::FieldDef>& columns,
                       QString* error = nullptr);
    // Empties the cursor and appends the rows, each the values of the columns in
    // order, leaving it on its first row; false with the reason.
    static bool fill(platform::DataSession& session, const QString& alias, const QList<QList<platform::Value>>& rows,
                     QString* error = nullptr);
    // The same with the register's rows, each giving its values().
    template <class Row>
    static bool fillRows(platform::DataSession& session, const QString& alias, const QList<Row>& rows,
                         QString* error = nullptr)
    {
        QList<QList<platform::Value>> values;
        values.reserve(rows.size());
        for (const Row& r : rows)
            values.append(r.values());
        return fill(session, alias, values, error);
    }
};

} // namespace interchange
