/*
 * Fills the branch object from its table through the row loader of the base class. Both key
 * properties are created blank first, so they exist even when no id is given and nothing is
 * loaded.
 */
#include "framework/session/Poslovnice.h"

#include "framework/session/AppSettings.h"

namespace framework {

Poslovnice::Poslovnice(platform::Database& db, const std::optional<QString>& posl_id) : SessionObject(db, true)
{
    setProperty(QStringLiteral("posl_id"), QString());
    setProperty(QStringLiteral("uq_id"), QString());
    if (posl_id) {
        setProperty(QStringLiteral("posl_id"), *posl_id);
        loadData();
    }
}

void Poslovnice::loadData()
{
    platform::EngineError e;
    // Only a table that cannot be opened raises an error; an id without a row just leaves blank
    // values.
    if (!loadRow(QString::fromLatin1(Table), Match::Equal, QStringLiteral("posl_id"), text(u"posl_id"), {}, &e))
        AppSettings::raise({0, e.message, QStringLiteral("Poslovnice.loadData"),
                            QStringLiteral("DBOpenAlias(\"%1\")").arg(QString::fromLatin1(Table)), 0});
}

} // namespace framework
