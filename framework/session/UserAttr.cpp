/*
 * Loads the user's row through the base class loader. The id is kept as the property userid but is
 * searched for in the field oper_id, so the key given by the caller and the key copied from the
 * row have separate names.
 */
#include "framework/session/UserAttr.h"

#include "framework/session/AppSettings.h"

namespace framework {

UserAttr::UserAttr(platform::Database& db, const std::optional<QString>& userid) : SessionObject(db, true)
{
    setProperty(QStringLiteral("userid"), QString());
    setProperty(QStringLiteral("uq_id"), QString());
    if (userid) {
        // Must be set before the load, which reads its key back from this property.
        setProperty(QStringLiteral("userid"), *userid);
        loadUserData();
    }
}

void UserAttr::loadUserData()
{
    // Filled only when the table cannot be opened; an unknown id raises nothing and leaves blank
    // values.
    platform::EngineError e;
    // The password hash stays in the table.
    if (!loadRow(QString::fromLatin1(Table), Match::Equal, QStringLiteral("oper_id"), userid(),
                 {QStringLiteral("sifra")}, &e))
        AppSettings::raise({0, e.message, QStringLiteral("UserAttr.loadUserData"),
                            QStringLiteral("DBOpenAlias(\"%1\")").arg(QString::fromLatin1(Table)), 0});
}

} // namespace framework
