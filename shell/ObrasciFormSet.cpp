/*
 * Sets up the code list obrasci by passing its name, title and six field and label pairs to
 * CodeListFormSet; nothing is added to the inherited behaviour.
 */
#include "shell/ObrasciFormSet.h"

namespace shell {

// The db and parent go to the base unchanged, and both are null when the registry creates the form
// set.
ObrasciFormSet::ObrasciFormSet(platform::Database* db, QObject* parent)
    : CodeListFormSet(QStringLiteral("obrasci"), QStringLiteral("Obrasci"),
                           {
                               {QStringLiteral("id_obr"), QStringLiteral("ID Obrasca :")},
                               {QStringLiteral("naziv"), QStringLiteral("Naziv :")},
                               {QStringLiteral("grupa"), QStringLiteral("Grupa :")},
                               {QStringLiteral("tip"), QStringLiteral("Tip :")},
                               {QStringLiteral("br_prim"), QStringLiteral("Broj primjeraka :")},
                               {QStringLiteral("dataenv"), QStringLiteral("Parametri :")},
                           },
                           db, parent)
{
}

} // namespace shell
