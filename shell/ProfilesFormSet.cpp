/*
 * Hands the base class the table profiles, a caption and four labelled field entries in a fixed
 * order, and adds no behaviour of its own, so a change to the fields is made in this list.
 */
#include "shell/ProfilesFormSet.h"

namespace shell {

ProfilesFormSet::ProfilesFormSet(platform::Database* db, QObject* parent)
    : CodeListFormSet(QStringLiteral("profiles"), QStringLiteral("Profili"),
                    {
                        {QStringLiteral("profile_id"), QStringLiteral("ID profila :")},
                        {QStringLiteral("profile_type"), QStringLiteral("Tip profila :")},
                        {QStringLiteral("owner_type"), QStringLiteral("Tip vlasnika:")},
                        {QStringLiteral("owner_id"), QStringLiteral("ID vlasnika :")},
                    },
                    db, parent)
{
}

} // namespace shell
