/*
 * Hands the base class the table prn_path, a caption and five field entries in a fixed order;
 * owner_type is the one entry with no label and with an additional true, and all further behaviour
 * comes from the base class.
 */
#include "shell/PrnPathFormSet.h"

namespace shell {

PrnPathFormSet::PrnPathFormSet(platform::Database* db, QObject* parent)
    : CodeListFormSet(QStringLiteral("prn_path"), QStringLiteral("Parametri štampanja obrazaca"),
                           {
                               {QStringLiteral("owner_id"), QStringLiteral("ID :")},
                               {QStringLiteral("owner_type"), QString(), true},
                               {QStringLiteral("id_obr"), QStringLiteral("Obrazac:")},
                               {QStringLiteral("id_prn"), QStringLiteral("Štampač:")},
                               {QStringLiteral("id_obl"), QStringLiteral("Oblik:")},
                           },
                           db, parent)
{
}

} // namespace shell
