#pragma once
// A non-visual object with a data session of its own that carries one row of a
// table as properties: every field becomes a property of its name, blank values
// of the field's kind when there is no row. Opening its table in its own session
// disturbs no form's tables.

#include "framework/core/PropertyBag.h"
#include "platform/db/DataSession.h"

#include <optional>

namespace framework {

class SessionObject {
public:
    virtual ~SessionObject();
    SessionObject(const SessionObject&) = delete;
    SessionObject& operator=(const SessionObject&) = delete;

    platform::DataSession& session() { return session_; }

    bool has(QStringView name) const { return props_.has(name); }
    // Empty value when the object has no such property.
    platform::Value value(QStringView name) const;
    QString text(QStringView name) const { return value(name).text(); }
    // Property names, in the order they were created.
    QStringList names() const { return props_.names(); }

protected:
    // The session applies the SET block, with or without the current database.
    SessionObject(platform::Database& db, bool currentDatabase);

    void setProperty(const QString& name, const platform::Value& v) { props_.set(name, v); }
    // Copies the current row of the cursor, or blank values when `row` is null,
    // leaving out the fields named in `skip`.
    void copyRow(const platform::TableDef& def, const platform::Cursor* row, const QStringList& skip = {});
    // How loadRow finds its row: the first row of the table, or the first whose key
    // field equals the key (trailing blanks ignored, or blanks at both ends ignored).
    // A blank key finds no row.
    enum class Match { FirstRow, Equal, Trimmed };

    // Opens `table` under its own name, finds the first row in table order that
    // matches, copies it (or blanks) and closes the table again. False, with the
    // engine's error, when the table cannot be opened; blank values are copied then as
    // far as the database knows the table.
    bool loadRow(const QString& table, Match match, const QString& keyField = QString(),
                 const QString& key = QString(), const QStringList& skip = {},
                 platform::EngineError* error = nullptr);

private:
    platform::DataSession session_;
    PropertyBag props_;
};

} // namespace framework
